// The checks of the single orders of a unit block.
#include "checker/checker.h"

namespace orakel {

namespace {

// Compares plain ASCII ranges, so umlauts and other bytes above 127 are refused whatever the
// locale.
bool isletterordigit(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// netaddress widens an address in both directions for as long as this holds; a blank or the colon
// of the prefix ends it.
bool inaddress(unsigned char c) {
  return isletterordigit(c) || c == '@' || c == '-' || c == '.' || c == '_';
}

// The text asks for delivery by e-mail.
bool wantsnet(std::string_view text) {
  static constexpr std::string_view prefix = "internet:";
  if (text.size() < prefix.size()) return false;
  // Only A to Z are folded to lower case, which is enough as the prefix is ASCII. It must stand at
  // the very start: a leading blank makes the answer false.
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + ('a' - 'A'));
    if (c != static_cast<unsigned char>(prefix[i])) return false;
  }
  return true;
}

}  // namespace

int checker::finditem(std::string_view w) {
  bool longbow, plural;
  // The key is passed on only when `w` is the word read last; for other texts key_for gives none.
  // A replaced longbow is reported as an error, yet its item number is still returned and used.
  const int i = find_item(w, in_.key_for(w), longbow, plural);
  if (longbow) anerror("'Langbogen' wurde durch 'Bogen' ersetzt.");
  return i;
}

// Test and echo in one: a match is written to the echo at once, so ask only where the word is to
// be consumed. Callers that drop the result use it for an optional word, which is ignored when it
// is something else.
bool checker::isparam(std::string_view w, int p) {
  if (findparam(w) != p) return false;
  echo_param(p);
  return true;
}

// A text over the limit only draws a warning and is passed on uncut. A missing required text is an
// error and still echoed as an empty pair of quotation marks; a missing optional one leaves no
// trace.
void checker::checkstring(std::string_view text, int limit, bool required) {
  if (text.size() > static_cast<std::size_t>(limit)) {
    message_buf_ = "Text zu lang (max. ";
    message_buf_ += std::to_string(limit);
    message_buf_ += ')';
    awarning(message_buf_);
  }
  if (text.empty() && required) anerror("Text fehlt");
  if (!text.empty() || required) echo_.text(text);
}

void checker::getafaction(std::string_view w) {
  if (w.empty()) {
    anerror("Partei fehlt");
    return;
  }
  // The number wraps at 16 bits: 40000 becomes -25536, which is not 0 and so passes without the
  // warning.
  int n = atoi16(w);
  if (n == 0) awarning("Partei 0 verwendet");
  echo_.icat(n);
}

// Returns 2 for the peasants, 1 for a unit and 0 when no word is left. Unit 0 is warned about but
// still registered, echoed and answered with 1.
int checker::findaunit(std::string_view w, bool required) {
  int p = findparam(w);
  if (p == P_PEASANT) {
    echo_param(P_PEASANT);
    return 2;
  }
  bool temp = false;
  if (p == P_TEMP) {
    echo_param(P_TEMP);
    temp = true;
    // The word after TEMP is the number, so `w` moves on; the empty test below then also catches a
    // TEMP at the order's end.
    w = in_.getstr();
  }
  if (w.empty()) {
    if (required) anerror("Einheit fehlt");
    return 0;
  }
  int n = atoi16(w);
  if (n == 0) awarning("Einheit 0 verwendet");
  units_.reference_to_unit(n, temp);
  echo_.icat(n);
  return 1;
}

int checker::getaunit(bool required) { return findaunit(in_.getstr(), required); }

void checker::getmoreunits() {
  int count = 0;
  for (;;) {
    std::string_view w = in_.getstr();
    bool temp = false;
    if (findparam(w) == P_TEMP) {
      echo_param(P_TEMP);
      temp = true;
      w = in_.getstr();
    }
    int n = atoi16(w);
    // The first word that reads as 0 ends the list, and is an error only if no unit came before
    // it.
    if (n == 0) {
      if (count == 0) anerror("Einheit fehlt");
      return;
    }
    units_.reference_to_unit(n, temp);
    echo_.icat(n);
    ++count;
  }
}

bool checker::getaspell(std::string_view w, spell_kind kind) {
  int s = findspell(w);
  if (s < 0) {
    // ALL is echoed here although it is no spell. With SPELL_ANY the false answer comes without an
    // error, so that checkgiving can go on to try the same word as something else.
    isparam(w, P_ALL);
    if (kind != SPELL_ANY) anerror("Zauberspruch nicht erkannt");
    return false;
  }
  if (kind != SPELL_ANY && iscombatspell[s] != (kind == SPELL_COMBAT)) {
    message_buf_.assign(1, '"');
    message_buf_ += spellnames[s];
    message_buf_ += "\" ist ";
    message_buf_ += iscombatspell[s] ? "ein" : "kein";
    message_buf_ += " Kampfzauber";
    anerror(message_buf_);
    return false;
  }
  echo_.qcat(T_SPELLS, s);
  // A spell that is merely given or shown has no arguments; those below are read only for the
  // combat and non-combat kinds.
  if (kind == SPELL_ANY) return true;
  switch (s) {
    case SP_TELEPORT: {
      int count = 0;
      int r;
      while ((r = getaunit(false)) == 1) ++count;
      // Peasants end the loop like a missing word does, and the count is still checked: one unit
      // followed by the peasants gives two errors, this one and the one for the missing second
      // unit.
      if (r == 2) anerror("Bauern koennen nicht teleportiert werden");
      if (count == 0)
        anerror("Ziel-Einheit und eine weitere Einheit fehlen");
      else if (count == 1)
        anerror("Weitere Einheit fehlt");
      break;
    }
    case SP_QUAKE: {
      int n = in_.geti();
      if (n == 0)
        anerror("Burg fehlt");
      else
        echo_.icat(n);
      break;
    }
    case SP_RAISE_DEAD:
    case SP_SHADOW_KNIGHTS:
      checkstring(in_.getstr(), 80, false);
      checkstring(in_.getstr(), 400, false);
      break;
    default:
      break;
  }
  return true;
}

// Shared by K_GIVE and K_DELIVER. After the target, the word is tried as spellbook, ALL, spell,
// control or unit, and last as an amount followed by persons, silver or an item.
void checker::checkgiving(int kind) {
  std::string_view w = in_.getstr();
  if (kind == K_DELIVER && isparam(w, P_NOT)) return;
  findaunit(w, true);
  // The TEMP unit named as the target, if any, gets what is given.
  const int temp_target = units_.referenced();
  w = in_.getstr();
  const int p0 = findparam(w);
  if (p0 == P_SPELLBOOK) {
    echo_param(P_SPELLBOOK);
    return;
  }
  if (p0 == P_ALL) {
    echo_param(P_ALL);
    units_.long_order();
    // ALL names no amount, so the target is credited with one person.
    units_.credit(temp_target, 1, 0);
    return;
  }
  if (getaspell(w, SPELL_ANY)) return;
  if (p0 == P_CONTROL || p0 == P_UNIT) {
    echo_param(p0);
    return;
  }
  int n = atoi16(w);
  // The order is read on after this error, so that a wrong object name is reported as well.
  if (n < 1) anerror("Kein Effekt");
  echo_.icat(n);
  w = in_.getstr();
  int p = findparam(w);
  if (p == P_PERSON || p == P_SILVER) {
    echo_param(p);
    if (p == P_PERSON)
      units_.credit(temp_target, n, 0);
    else
      units_.credit(temp_target, 0, n);
    return;
  }
  int i = finditem(w);
  if (i < 0) {
    anerror("Objekt nicht erkannt");
    return;
  }
  // Both tables share the item numbers: 1 takes the singular, 2 or more the plural.
  echo_.qcat(n > 1 ? T_PLURALS : T_ITEMS, i);
}

// Starts with the keyword itself instead of a word from the order, so that the first purchase and
// a BUY or SELL further along take the same path. Each round handles an optional AND, keyword and
// amount, then one item.
void checker::getluxuries(std::string_view keyword_word) {
  std::string_view w = keyword_word;
  while (!w.empty()) {
    int n = 0;
    if (isparam(w, P_AND)) w = in_.getstr();
    int k = findkeyword(w);
    if (k == K_BUY || k == K_SELL) {
      // scat puts no blank in front, unlike icat and qcat; at the start of the line none is
      // wanted.
      if (!echo_.empty()) echo_.space();
      echo_.scat(T_KEYWORDS, k);
      w = in_.getstr();
    }
    int v = atoip(w);
    if (v > 0) {
      n = v;
      echo_.icat(n);
      w = in_.getstr();
    }
    int i = finditem(w);
    // An unknown item comes back negative and so falls below the range too.
    if (i < FIRST_LUXURY || i > LAST_LUXURY)
      anerror("Kein Luxusgut");
    else
      echo_.qcat(n > 1 ? T_PLURALS : T_ITEMS, i);
    w = in_.getstr();
  }
}

void checker::checkmake() {
  std::string_view w = in_.getstr();
  int p = findparam(w);
  if (p == P_BUILDING || p == P_SHIP) {
    int n = in_.geti();
    echo_param(p);
    if (n) echo_.icat(n);
    units_.long_order();
    return;
  }
  if (p == P_ROAD) {
    echo_param(P_ROAD);
    units_.long_order();
    return;
  }
  if (p == P_TEMP) {
    echo_param(P_TEMP);
    int n = in_.geti();
    // Without a number no TEMP unit is begun: the indentation and the unit stay as they were.
    if (n == 0) {
      awarning("Keine Einheitsnummer");
      return;
    }
    echo_.icat(n);
    // The line is written only by porder at the end of checkanorder, so this line is already
    // indented by three levels, 12 blanks.
    echo_.set_indent(3);
    units_.orders_for_temp_unit(n);
    return;
  }
  int s = findshiptype(w);
  if (s >= 0) {
    echo_.qcat(T_SHIPS, s);
    units_.long_order();
    return;
  }
  int i = finditem(w);
  // Items beyond LAST_MAKEABLE are known but cannot be made; they fall through to the error at the
  // end.
  if (i >= 0 && i <= LAST_MAKEABLE) {
    echo_.qcat(T_PLURALS, i);
    units_.long_order();
    return;
  }
  // An amount may stand before the item. If nothing follows it, `w` is empty and the order is
  // treated below like a MAKE without arguments.
  int n = atoip(w);
  if (n != 0) {
    echo_.icat(n);
    w = in_.getstr();
    i = finditem(w);
    if (i >= 0 && i <= LAST_MAKEABLE) {
      echo_.qcat(T_PLURALS, i);
      units_.long_order();
      return;
    }
  }
  if (w.empty()) {
    awarning("Einheit muss in einer Burg oder einem Schiff sein");
    units_.long_order();
  } else {
    anerror("Nicht machbar");
  }
}

void checker::checkdirections() {
  int d = getdirection();
  // Only a first word that is no direction is an error; a later one just ends the list.
  if (d < 0) anerror("Richtung nicht erkannt");
  while (d >= 0) {
    echo_.qcat(T_DIRECTIONS, d);
    d = getdirection();
  }
}

void checker::number_list() {
  for (;;) {
    std::string_view w = in_.getstr();
    // atoip turns negative values into 0, so a number that wraps, such as 40000, ends the list
    // too.
    int n = atoip(w);
    if (n == 0) return;
    echo_.icat(n);
  }
}

void checker::checkmail() {
  echo_.scat(" AN ");
  std::string_view w = in_.getstr();
  // One word that is no parameter may stand before the recipient and is skipped.
  if (findparam(w) < 0) w = in_.getstr();
  int p = findparam(w);
  if (p == P_UNIT || p == P_FACTION) {
    echo_.scat(T_PARAMS, p);
    number_list();  // leaves the first word that is no number in `word`
  } else if (p == P_REGION) {
    echo_.scat(T_PARAMS, p);
    // Makes the text the word read last, as number_list does in the other branch; the check at the
    // end relies on it.
    in_.getstr();
  } else {
    anerror("Empfaenger fehlt");
    return;
  }
  checkstring(in_.word(), 400, true);
}

// Takes the first '@' and widens it both ways. With it at position 12, three accepted characters
// before and five behind, `from` is 9 and `to` 18, so nine characters are copied. On false,
// `address` is left untouched.
bool checker::netaddress(std::string_view text, std::string &address) {
  std::size_t at = text.find('@');
  if (at == std::string_view::npos) return false;
  std::size_t from = at;
  while (from > 0 && inaddress(static_cast<unsigned char>(text[from - 1]))) --from;
  std::size_t to = at + 1;
  while (to < text.size() && inaddress(static_cast<unsigned char>(text[to]))) ++to;
  // Can still happen after checkaddr's own check of 400, which only warns.
  if (to - from > 400) {
    anerror("Adresse zu lang");
    return false;
  }
  address.assign(text.substr(from, to - from));
  return true;
}

void checker::checkaddr() {
  std::string_view text = in_.getstr();
  checkstring(text, 400, true);
  std::string address;
  // The address is looked for only behind the prefix. One that is too long gives its error and
  // then the warning below as well.
  if (wantsnet(text) && netaddress(text, address)) {
    message_buf_ = "Neue email Adresse: ";
    message_buf_ += address;
    report_.amessage(message_buf_, in_.line_no());
  } else {
    awarning("Keine Zustellung per email mehr");
  }
}

void checker::checknaming() {
  int p = getparam();
  switch (p) {
    case P_BUILDING:
    case P_UNIT:
    case P_FACTION:
    case P_REGION:
    case P_SHIP:
      echo_param(p);
      checkstring(in_.getstr(), 80, true);
      break;
    // -1 means the word is no parameter at all; the default case is a known parameter that cannot
    // be named.
    case -1:
      anerror("Objekt nicht erkannt");
      break;
    default:
      anerror("Objekt kann nicht umbenannt werden");
      break;
  }
}

void checker::checkdisplay() {
  int p = getparam();
  switch (p) {
    case P_BUILDING:
    case P_UNIT:
    case P_REGION:
    case P_SHIP:
      echo_param(p);
      checkstring(in_.getstr(), 400, true);
      break;
    case -1:
      anerror("Objekt nicht erkannt");
      break;
    default:
      anerror("Objekt kann nicht beschrieben werden");
      break;
  }
}

void checker::checkenter() {
  int p = getparam();
  switch (p) {
    case P_BUILDING:
    case P_SHIP: {
      echo_param(p);
      int n = in_.geti();
      if (n == 0)
        anerror("Nummer des Objektes fehlt");
      else
        echo_.icat(n);
      break;
    }
    case -1:
      anerror("Objekt nicht erkannt");
      break;
    default:
      anerror("Objekt kann nicht beschrieben werden");
      break;
  }
}

// Echoes the keyword, lets the case read its arguments from the word cursor, and ends the echo
// line. Helpers report errors and return, so a faulty order is still echoed as far as it was
// recognised.
void checker::checkanorder(int k) {
  // The word cursor stands after the first word, which `word` holds.
  if (k < 0) {
    // Leaves before porder: nothing was added to the echo, and no line is written.
    anerror("Befehl nicht erkannt");
    return;
  }
  // getluxuries echoes these two itself, as they can recur within one order.
  if (k != K_BUY && k != K_SELL) echo_.scat(T_KEYWORDS, k);
  switch (k) {
    case K_ADDRESS:
      checkaddr();
      break;
    case K_WORK:
    case K_ENTERTAIN:
      units_.long_order();
      break;
    case K_ATTACK:
    case K_CONTACT:
      getaunit(true);
      break;
    case K_NAME:
      checknaming();
      break;
    case K_STEAL:
    case K_FOLLOW:
      getaunit(true);
      units_.long_order();
      break;
    case K_BESIEGE: {
      int n = in_.geti();
      if (n == 0) {
        anerror("Nummer der Burg fehlt");
      } else {
        echo_.icat(n);
        // Counts as a long order only with a castle number, whereas K_STEAL and K_FOLLOW count
        // even when the unit is missing.
        units_.long_order();
      }
      break;
    }
    case K_DISPLAY:
      checkdisplay();
      break;
    case K_ENTER:
      checkenter();
      break;
    case K_GUARD:
      isparam(in_.getstr(), P_NOT);
      break;
    case K_MAIL:
      checkmail();
      break;
    case K_END:
      units_.end_unit_orders();
      // Set before porder, so the END line itself is back at two levels.
      echo_.set_indent(2);
      break;
    case K_FIND: {
      std::string_view w = in_.getstr();
      if (!isparam(w, P_ALL)) getafaction(w);
      break;
    }
    case K_RESEARCH: {
      int n = in_.geti();
      if (n) echo_.icat(n);
      units_.long_order();
      break;
    }
    case K_GIVE:
      checkgiving(K_GIVE);
      break;
    case K_ALLY:
      getafaction(in_.getstr());
      isparam(in_.getstr(), P_NOT);
      break;
    case K_STATUS: {
      std::string_view w = in_.getstr();
      // Both tests look at the same word; any other word is ignored without a message.
      if (!isparam(w, P_BEHIND)) isparam(w, P_NOT);
      break;
    }
    case K_COMBAT:
      getaspell(in_.getstr(), SPELL_COMBAT);
      break;
    case K_BUY:
    case K_SELL:
      getluxuries(keywords[k]);
      units_.long_order();
      break;
    case K_TEACH:
      getmoreunits();
      units_.long_order();
      break;
    case K_STUDY: {
      int s = getskill();
      if (s < 0) {
        anerror("Talent nicht erkannt");
      } else {
        echo_.qcat(T_SKILLS, s);
        units_.long_order();
      }
      break;
    }
    case K_DELIVER:
      units_.deliver_order();
      checkgiving(K_DELIVER);
      break;
    case K_MAKE:
      checkmake();
      break;
    case K_MOVE:
      checkdirections();
      units_.long_order();
      break;
    case K_PASSWORD: {
      std::string_view w = in_.getstr();
      if (w.empty())
        awarning("Passwort geloescht");
      else
        checkstring(w, 80, false);
      break;
    }
    case K_RECRUIT: {
      int n = in_.geti();
      if (n == 0) {
        anerror("Anzahl Rekruten fehlt");
      } else {
        units_.recruit(n);
      }
      echo_.icat(n);
      break;
    }
    case K_COLLECT: {
      std::string_view w = in_.getstr();
      if (isparam(w, P_ALL) || isparam(w, P_LOOT)) break;
      int n = atoi16(w);
      if (n > 0) {
        echo_.icat(n);
        echo_param(P_SILVER);
      } else {
        anerror("Silber-Betrag fehlt");
      }
      break;
    }
    case K_SEND: {
      int o = getoption();
      if (o < 0)
        anerror("Option unbekannt");
      else
        echo_.qcat(T_OPTIONS, o);
      isparam(in_.getstr(), P_NOT);
      break;
    }
    case K_QUIT:
      echo_.qcat(in_.getstr());
      break;
    case K_TAX: {
      // Integer division rounds down to tens: 37 becomes 30, and 7 becomes 0, which is echoed like
      // an order without an amount.
      int n = in_.geti() / 10 * 10;
      if (n == 0) {
        echo_.scat(" STEUERN EIN");
      } else {
        echo_.icat(n);
        echo_.scat(" SILBER AN STEUERN EIN");
      }
      units_.long_order();
      break;
    }
    case K_CAST:
      getaspell(in_.getstr(), SPELL_NONCOMBAT);
      units_.long_order();
      break;
    case K_SHOW:
      getaspell(in_.getstr(), SPELL_ANY);
      break;
    case K_LEAVE:
    case K_DESTROY:
      break;
  }
  echo_.porder();
}

}  // namespace orakel
