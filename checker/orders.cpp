// The checks of the single orders of a unit block.
#include "checker/orakel.h"

namespace orakel {

namespace {

// Compares against the ASCII ranges directly, so the answer does not depend on the locale, and
// bytes from 128 up, such as umlauts, do not count as letters.
bool isletterordigit(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool inaddress(unsigned char c) {
  return isletterordigit(c) || c == '@' || c == '-' || c == '.' || c == '_';
}

}  // namespace

// Checks a party number that the caller has already read as a word. A missing word is an error,
// while the number 0 gives a warning and is still echoed.
void checker::getafaction(std::string_view w) {
  if (w.empty()) {
    anerror("Partei fehlt");
    return;
  }
  int n = atoi16(w);
  if (n == 0) awarning("Partei 0 verwendet");
  icat(n);
}

// Returns 0 when no unit is named, 1 for a unit number and 2 for the peasants; the teleport check
// relies on telling these apart. With `required` false a missing unit brings no message.
int checker::findaunit(std::string_view w, bool required) {
  int p = findparam(w);
  if (p == P_PEASANT) {
    space();
    scat(parameters[P_PEASANT]);
    return 2;
  }
  bool temp = false;
  if (p == P_TEMP) {
    space();
    scat(parameters[P_TEMP]);
    temp = true;
    // The number follows TEMP as a word of its own. If the order ends after TEMP, `w` is empty
    // here and the case below treats it as a missing unit.
    w = getstr();
  }
  if (w.empty()) {
    if (required) anerror("Einheit fehlt");
    return 0;
  }
  int n = atoi16(w);
  if (n == 0) awarning("Einheit 0 verwendet");
  reference_to_unit(n, temp);
  icat(n);
  return 1;
}

int checker::getaunit(bool required) { return findaunit(getstr(), required); }

// Reads unit numbers until a word yields 0, which is how the end of the order ends the list. That
// is an error only when no unit came before it, so one unit is enough.
void checker::getmoreunits() {
  int count = 0;
  for (;;) {
    std::string_view w = getstr();
    bool temp = false;
    if (findparam(w) == P_TEMP) {
      space();
      scat(parameters[P_TEMP]);
      temp = true;
      w = getstr();
    }
    int n = atoi16(w);
    if (n == 0) {
      if (count == 0) anerror("Einheit fehlt");
      return;
    }
    reference_to_unit(n, temp);
    icat(n);
    ++count;
  }
}

// With SPELL_ANY an unknown spell brings no error and its kind is not tested, so a caller can use
// this to try whether a word is a spell. The false paths read no further word, so the caller's `w`
// still holds the same text afterwards.
bool checker::getaspell(std::string_view w, spell_kind kind) {
  int s = findspell(w);
  if (s < 0) {
    isparam(w, P_ALL);
    if (kind != SPELL_ANY) anerror("Zauberspruch nicht erkannt");
    return false;
  }
  // The flag of the spell must agree with the wanted kind: a combat spell is refused under
  // SPELL_NONCOMBAT and any other spell under SPELL_COMBAT.
  if (kind != SPELL_ANY && iscombatspell[s] != (kind == SPELL_COMBAT)) {
    message_buf.assign(1, '"');
    message_buf += spellnames[s];
    message_buf += "\" ist ";
    message_buf += iscombatspell[s] ? "ein" : "kein";
    message_buf += " Kampfzauber";
    anerror(message_buf);
    return false;
  }
  qcat(spellnames[s]);
  if (kind == SPELL_ANY) return true;
  switch (s) {
    case SP_TELEPORT: {
      int count = 0;
      // The loop ends at 0, when no further unit is named, or at 2, when the peasants are. Two
      // units are the least that passes: one gives count 1 and the message that a further unit is
      // missing.
      int r;
      while ((r = getaunit(false)) == 1) ++count;
      if (r == 2) anerror("Bauern koennen nicht teleportiert werden");
      if (count == 0)
        anerror("Ziel-Einheit und eine weitere Einheit fehlen");
      else if (count == 1)
        anerror("Weitere Einheit fehlt");
      break;
    }
    case SP_QUAKE: {
      int n = geti();
      if (n == 0)
        anerror("Burg fehlt");
      else
        icat(n);
      break;
    }
    case SP_DEAD:
    case SP_SHADOWKNIGHTS:
      // Two texts are read in turn, the first of up to 80 characters and the second of up to 400.
      // Neither is required, so leaving them out brings no error.
      checkstring(getstr(), 80, false);
      checkstring(getstr(), 400, false);
      break;
    default:
      break;
  }
  return true;
}

// Tries the meanings of the word after the target in a fixed order: spell book, ALL, a spell,
// control or unit, and at last an amount with persons, silver or an item. Only that last form
// reads another word for what is given.
void checker::checkgiving(int kind) {
  std::string_view w = getstr();
  if (kind == K_DELIVER && isparam(w, P_NOT)) return;
  findaunit(w, true);
  // The TEMP unit named as the target, if any, gets what is given.
  const int temp_target = referenced_unit;
  w = getstr();
  const int p0 = findparam(w);
  if (p0 == P_SPELLBOOK) {
    space();
    scat(parameters[P_SPELLBOOK]);
    return;
  }
  if (p0 == P_ALL) {
    space();
    scat(parameters[P_ALL]);
    long_order();
    // ALL names no amount, so the TEMP unit is credited with one person.
    if (temp_target != NO_UNIT) ++units[temp_target].people;
    return;
  }
  // A word that is no spell comes back unread and without an error, and is then tried as one of
  // the forms below.
  if (getaspell(w, SPELL_ANY)) return;
  if (p0 == P_CONTROL || p0 == P_UNIT) {
    space();
    scat(parameters[p0]);
    return;
  }
  int n = atoi16(w);
  if (n < 1) anerror("Kein Effekt");
  icat(n);
  w = getstr();
  int p = findparam(w);
  if (p == P_PERSON || p == P_SILVER) {
    space();
    scat(parameters[p]);
    // Persons and silver are credited to the target only when it is a TEMP unit found in the
    // table; NO_UNIT must not be used as an index.
    if (temp_target != NO_UNIT) {
      if (p == P_PERSON)
        units[temp_target].people += n;
      else
        units[temp_target].money += n;
    }
    return;
  }
  int i = finditem(w);
  if (i < 0) {
    anerror("Objekt nicht erkannt");
    return;
  }
  // Row 0 holds the names for a single piece and row 1 those for several: an amount of 1 takes row
  // 0, an amount of 2 takes row 1.
  qcat(itemnames[n > 1 ? 1 : 0][i]);
}

// The caller passes the keyword itself as the first word, so the first pass finds and echoes it,
// and a later BUY or SELL in the same order is handled by the same lines. For a keyword, 3 and an
// item, one pass echoes the keyword and 3, then looks up the item.
void checker::getluxuries(std::string_view keyword_word) {
  std::string_view w = keyword_word;
  while (!w.empty()) {
    int n = 0;
    if (isparam(w, P_AND)) w = getstr();
    int k = findkeyword(w);
    if (k == K_BUY || k == K_SELL) {
      if (!checked_buf.empty()) space();
      scat(keywords[k]);
      w = getstr();
    }
    int v = atoip(w);
    if (v > 0) {
      n = v;
      icat(n);
      w = getstr();
    }
    int i = finditem(w);
    // The luxuries lie side by side in the item table, so two bounds are enough; a miss, being
    // negative, should fail the lower one too.
    if (i < FIRST_LUXURY || i > LAST_LUXURY)
      anerror("Kein Luxusgut");
    else
      qcat(itemnames[n > 1 ? 1 : 0][i]);
    // Each pass ends by reading a new word, also after an error, so the loop moves on until the
    // order is used up.
    w = getstr();
  }
}

// The word is tried as building or ship, road, TEMP, ship type and item before it is read as a
// number, and the first match ends the check.
void checker::checkmake() {
  std::string_view w = getstr();
  int p = findparam(w);
  if (p == P_BUILDING || p == P_SHIP) {
    int n = geti();
    space();
    scat(parameters[p]);
    if (n) icat(n);
    long_order();
    return;
  }
  if (p == P_ROAD) {
    space();
    scat(parameters[P_ROAD]);
    long_order();
    return;
  }
  if (p == P_TEMP) {
    space();
    scat(parameters[P_TEMP]);
    int n = geti();
    if (n == 0) {
      awarning("Keine Einheitsnummer");
      return;
    }
    icat(n);
    // The caller prints the echo line after this returns, so the TEMP line itself already stands
    // at level 3, which is 12 blanks.
    indent = 3;
    orders_for_temp_unit(n);
    return;
  }
  int s = findshiptype(w);
  if (s >= 0) {
    qcat(shiptypes[s]);
    long_order();
    return;
  }
  int i = finditem(w);
  // Items that can be made come first in the table, up to LAST_MAKEABLE; a known item behind that
  // bound is not accepted here.
  if (i >= 0 && i <= LAST_MAKEABLE) {
    qcat(itemnames[1][i]);
    long_order();
    return;
  }
  int n = atoip(w);
  if (n != 0) {
    icat(n);
    w = getstr();
    i = finditem(w);
    if (i >= 0 && i <= LAST_MAKEABLE) {
      qcat(itemnames[1][i]);
      long_order();
      return;
    }
  }
  // `w` is empty when nothing was named or when only a number was, as in an order with just 5.
  // Both count as a long order with a warning; an unknown word is an error and does not.
  if (w.empty()) {
    awarning("Einheit muss in einer Burg oder einem Schiff sein");
    long_order();
  } else {
    anerror("Nicht machbar");
  }
}

void checker::checkdirections() {
  int d = getdirection();
  if (d < 0) anerror("Richtung nicht erkannt");
  // Only a first word that is no direction is reported. After one valid direction, the next miss
  // just ends the list.
  while (d >= 0) {
    qcat(directions[d]);
    d = getdirection();
  }
}

void checker::number_list() {
  for (;;) {
    std::string_view w = getstr();
    int n = atoip(w);
    if (n == 0) return;
    icat(n);
  }
}

void checker::checkmail() {
  scat(ORAKEL_PADDED(" AN "));
  std::string_view w = getstr();
  // A first word that is no parameter is skipped as a filler before the recipient; the echo has
  // its " AN " either way.
  if (findparam(w) < 0) w = getstr();
  int p = findparam(w);
  if (p == P_UNIT || p == P_FACTION) {
    scat(parameters[p]);
    number_list();  // leaves the first word that is no number in `word`
  } else if (p == P_REGION) {
    scat(parameters[p]);
    // Reads the text into `word`, where the shared check at the end expects it for each kind of
    // recipient.
    getstr();
  } else {
    anerror("Empfaenger fehlt");
    return;
  }
  checkstring(word.view(), 400, true);
}

// Compares without regard to case by lowering A to Z; the prefix must therefore stay in small
// letters.
bool checker::wantsnet(std::string_view text) {
  static constexpr std::string_view prefix = "internet:";
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + ('a' - 'A'));
    if (c != static_cast<unsigned char>(prefix[i])) return false;
  }
  return true;
}

// Grows the address from the first '@' in both directions while the characters may belong to one.
// In "internet:a@b" the '@' is at 10, the ':' stops the left side at 9 and the right side ends at
// 12, which gives "a@b".
bool checker::netaddress(std::string_view text, std::string &address) {
  std::size_t at = text.find('@');
  if (at == std::string_view::npos) return false;
  std::size_t from = at;
  while (from > 0 && inaddress(static_cast<unsigned char>(text[from - 1]))) --from;
  std::size_t to = at + 1;
  while (to < text.size() && inaddress(static_cast<unsigned char>(text[to]))) ++to;
  if (to - from > 400) {
    anerror("Adresse zu lang");
    return false;
  }
  address.assign(text.substr(from, to - from));
  return true;
}

void checker::checkaddr() {
  std::string_view text = getstr();
  // `text` points into the `word` buffer, which the next getstr overwrites. This check reads no
  // word, so the text can still be searched below.
  checkstring(text, 400, true);
  std::string address;
  if (wantsnet(text) && netaddress(text, address)) {
    message_buf = "Neue email Adresse: ";
    message_buf += address;
    amessage(message_buf);
  } else {
    awarning("Keine Zustellung per email mehr");
  }
}

void checker::checknaming() {
  int p = getparam();
  switch (p) {
    // The party can be named but has no case in checkdisplay. Names are held to 80 characters,
    // descriptions to 400; going over gives a warning, a missing text an error.
    case P_BUILDING:
    case P_UNIT:
    case P_FACTION:
    case P_REGION:
    case P_SHIP:
      space();
      scat(parameters[p]);
      checkstring(getstr(), 80, true);
      break;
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
      space();
      scat(parameters[p]);
      checkstring(getstr(), 400, true);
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
      space();
      scat(parameters[p]);
      int n = geti();
      if (n == 0)
        anerror("Nummer des Objektes fehlt");
      else
        icat(n);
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

void checker::checkanorder() { checkanorder(igetkeyword(0)); }

// Checks the arguments of one order whose keyword is already known, and prints the echo line at
// the end. An unknown keyword returns early, because a negative `k` must not index the keyword
// table.
void checker::checkanorder(int k) {
  // The word cursor stands after the first word, which `word` holds.
  if (k < 0) {
    anerror("Befehl nicht erkannt");
    return;
  }
  // BUY and SELL are echoed by getluxuries, which gets the keyword as its first word; echoing them
  // here would double it.
  if (k != K_BUY && k != K_SELL) scat(keywords[k]);
  switch (k) {
    case K_ADDRESS:
      checkaddr();
      break;
    case K_WORK:
    case K_ENTERTAIN:
      long_order();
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
      long_order();
      break;
    case K_BESIEGE: {
      int n = geti();
      if (n == 0) {
        anerror("Nummer der Burg fehlt");
      } else {
        icat(n);
        long_order();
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
      isparam(getstr(), P_NOT);
      break;
    case K_MAIL:
      checkmail();
      break;
    case K_END:
      end_unit_orders();
      // Orders after END belong to the unit again, so the level goes back from 3 to 2. The END
      // line is printed after this and stands at level 2 as well.
      indent = 2;
      break;
    case K_FIND: {
      std::string_view w = getstr();
      if (!isparam(w, P_ALL)) getafaction(w);
      break;
    }
    case K_RESEARCH: {
      int n = geti();
      if (n) icat(n);
      long_order();
      break;
    }
    case K_GIVE:
      checkgiving(K_GIVE);
      break;
    case K_ALLY:
      getafaction(getstr());
      isparam(getstr(), P_NOT);
      break;
    case K_STATUS: {
      std::string_view w = getstr();
      if (!isparam(w, P_BEHIND)) isparam(w, P_NOT);
      break;
    }
    case K_COMBAT:
      getaspell(getstr(), SPELL_COMBAT);
      break;
    case K_BUY:
    case K_SELL:
      getluxuries(keywords[k]);
      long_order();
      break;
    case K_TEACH:
      getmoreunits();
      long_order();
      break;
    case K_STUDY: {
      int s = getskill();
      if (s < 0) {
        anerror("Talent nicht erkannt");
      } else {
        qcat(skillnames[s]);
        long_order();
      }
      break;
    }
    case K_DELIVER:
      deliver_order();
      checkgiving(K_DELIVER);
      break;
    case K_MAKE:
      checkmake();
      break;
    case K_MOVE:
      checkdirections();
      long_order();
      break;
    case K_PASSWORD: {
      std::string_view w = getstr();
      if (w.empty())
        awarning("Passwort geloescht");
      else
        checkstring(w, 80, false);
      break;
    }
    case K_RECRUIT: {
      int n = geti();
      if (n == 0) {
        anerror("Anzahl Rekruten fehlt");
      } else if (!mem_scarce && order_unit != NO_UNIT) {
        // Each recruit costs the unit 50 silver: 3 recruits take 150 from its money and add 3
        // people. Nothing is booked when memory is scarce or no unit is current.
        units[order_unit].money -= 50L * n;
        units[order_unit].people += n;
      }
      icat(n);
      break;
    }
    case K_COLLECT: {
      std::string_view w = getstr();
      if (isparam(w, P_ALL) || isparam(w, P_LOOT)) break;
      int n = atoi16(w);
      if (n > 0) {
        icat(n);
        space();
        scat(parameters[P_SILVER]);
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
        qcat(options[o]);
      isparam(getstr(), P_NOT);
      break;
    }
    case K_QUIT:
      qcat(getstr());
      break;
    case K_TAX: {
      // Rounds down to a multiple of ten: 57 becomes 50. A result of 0 is echoed in the form
      // without an amount.
      int n = geti() / 10 * 10;
      if (n == 0) {
        scat(ORAKEL_PADDED(" STEUERN EIN"));
      } else {
        icat(n);
        scat(" SILBER AN STEUERN EIN");
      }
      long_order();
      break;
    }
    case K_CAST:
      getaspell(getstr(), SPELL_NONCOMBAT);
      long_order();
      break;
    case K_SHOW:
      getaspell(getstr(), SPELL_ANY);
      break;
    case K_LEAVE:
    case K_DESTROY:
      break;
  }
  porder();
}

}  // namespace orakel
