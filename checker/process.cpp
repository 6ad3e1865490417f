// The program's frame: command line, the loop over files, party and unit
// blocks, and the summary.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include "checker/orakel.h"

namespace orakel {

namespace {

const char banner[] =
    "ORAKEL 4.2 - checks orders files of the German Atlantis for errors\n"
    "Written by the ORAKEL authors\n"
    "\n";

const char licence[] =
    "This program comes with ABSOLUTELY NO WARRANTY: you use it at your own\n"
    "risk, and the author is not liable for any damage or loss it may cause,\n"
    "lost turns and misspelt orders included.\n"
    "You may use this program freely, change it and pass it on to others,\n"
    "as long as every copy you pass on carries this notice.\n"
    "You may not sell it, nor use it for any commercial purpose, without\n"
    "the written permission of the author.\n"
    "Changed copies must say that they were changed, and by whom.\n"
    "Reports of errors and ideas for improvements are always welcome.\n"
    "Built on " __DATE__ " at " __TIME__ ".\n"
    "\n";

// The file name shown in messages while standard input is read.
const char stdin_name[] = "stdin";

}  // namespace

// Descriptors 1 and 2 are standard output and standard error, and each stream is given a pointer
// to the other.
checker::checker() {
  out.fd = 1;
  err.fd = 2;
  out.other = &err;
  err.other = &out;
  message_buf.reserve(1024);
}

// Returns the party number, or 0 when it is missing. The caller takes 0 as "no party open" and
// then passes over the units that follow.
int checker::readafaction() {
  int n = geti();
  if (n != 0) {
    icat(n);
    std::string_view password = getstr();
    if (password.empty()) awarning("Kein Passwort");
    qcat(password);
  } else {
    anerror("Keine Parteinummer");
  }
  indent = 0;
  porder();
  return n;
}

// Reads the unit's orders until one starts a new block or the input ends. On return the order that
// ended the block is still in the buffer, so the caller must handle it before reading on.
void checker::readaunit() {
  int n = geti();
  if (n == 0) {
    anerror("Keine Einheitsnummer");
    // The caller has already put the unit word into the echo line. It is dropped here, or it would
    // stand in front of the next line printed.
    checked_buf.clear();
    // The next order is loaded because the caller's loop expects one. What follows is then outside
    // a unit, and its orders are warned about there.
    get_order();
    return;
  }
  orders_for_unit(n);
  icat(n);
  // The unit's own line stands at level 1, its orders at level 2: 4 and 8 blanks.
  indent = 1;
  porder();
  indent = 2;
  for (;;) {
    if (!get_order()) return;
    if (order_buf.empty()) continue;
    // The keyword is tried first, so a word that could be read both ways is an order and does not
    // end the block.
    int k = igetkeyword(0);
    if (k < 0) {
      int p = findparam(word);
      if (p == P_UNIT || p == P_NEXT || p == P_FACTION) {
        ending_param = p;  // the caller need not look it up again
        return;
      }
    }
    checkanorder(k);
  }
}

// Closes the party read before, both when the next one starts and at the end of a file. The units
// must be checked before they are freed. With no party open, the number 0 keeps the warning away.
void checker::end_of_faction(int faction, bool next_seen) {
  check_units();
  free_units();
  if (faction != 0 && !next_seen) awarning("NAECHSTER fehlt");
}

// Runs through the blocks of one input with one order always read ahead: each branch has to load
// the next order, or the loop would see the same one again. The counters belong to the caller and
// add up over several files.
void checker::process_order_file(long &factions, long &units_read) {
  line_no = 0;
  // Must be cleared before the first read, since get_order returns at once while it is set by the
  // input before.
  at_eof = false;
  int faction = 0;
  bool next_seen = false;
  get_order();
  while (!at_eof) {
    // The first word as a parameter; the word cursor stands after it.
    const int p = ending_param != NOT_LOOKED_UP ? ending_param : igetparam(0);
    ending_param = NOT_LOOKED_UP;
    switch (p) {
      case P_FACTION:
        end_of_faction(faction, next_seen);
        scat(parameters[P_FACTION]);
        faction = readafaction();
        get_order();
        ++factions;
        next_seen = false;
        break;
      case P_UNIT:
        // Without an open party a unit line is skipped in silence, and so are its orders, since
        // the default case warns only inside a party.
        if (faction != 0) {
          scat(parameters[P_UNIT]);
          readaunit();
          ++units_read;
        } else {
          get_order();
        }
        break;
      case P_NEXT:
        // From here to the next party line nothing counts as belonging to a party. The units read
        // so far stay in the table until that line or the end of the input closes them.
        faction = 0;
        indent = 0;
        scat(parameters[P_NEXT]);
        porder();
        next_seen = true;
        get_order();
        break;
      default:
        if (faction != 0 && !order_buf.empty()) awarning("Wird von keiner Einheit ausgefuehrt");
        get_order();
        break;
    }
  }
  order_buf.clear();
  end_of_faction(faction, next_seen);
}

// Returns the exit status: 0 after the usage text for a call without arguments, 1 for help, an
// unknown option or lack of memory, 2 for an unreadable input, and otherwise the number of errors
// up to 255. A status of 1 can therefore also mean one error.
int checker::run(const std::vector<std::string> &args) {
  // Leaving early is done by throwing checker_exit. The outer block is needed because an exception
  // thrown in the inner handler is not caught by that same try.
  try {
    try {
      const std::string program = args.empty() ? std::string("orakel") : args[0];
      if (args.size() <= 1) {
        usage(err, program);
        throw checker_exit{0};
      }
      std::vector<const std::string *> files;
      for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        // A leading '/' also starts an option, as on DOS; an argument with a
        // further '/' is a path with directories and so a file.
        bool option = !a.empty() && (a[0] == '-' || (a[0] == '/' && a.find('/', 1) == std::string::npos));
        if (!option) {
          files.push_back(&a);
          continue;
        }
        // A '-' or '/' alone is ignored. Of longer options only the second character counts, so
        // "-bq" sets just what "-b" does.
        if (a.size() < 2) continue;
        switch (a[1]) {
          case 'b': brief = true; break;
          case 'e': echo_it = true; break;
          case 'h':
          case '?':
            usage(report(), program);
            throw checker_exit{1};
          case 'm': mem_scarce = true; break;
          case 'q': quiet = true; break;
          case 's': use_stderr = false; break;
          case 'w': show_warnings = false; break;
          default:
            report().put("Option '");
            report().put(a);
            report().put("' unbekannt.\n");
            throw checker_exit{1};
        }
      }
      out.put(banner);
      if (!quiet) out.put(licence);
      // A read that fails ends the run as a file that cannot be opened does:
      // what was read is no complete orders file.
      auto unreadable = [&](const std::string &name) {
        report().put("Kann Datei `");
        report().put(name);
        report().put("' nicht lesen.\n");
        throw checker_exit{2};
      };
      if (files.empty()) {
        orders_file = stdin_name;
        in.open_fd(0);
        process_order_file(faction_count, unit_count);
        // A read error looks like the end of the input to the loop over the orders, so it can be
        // told apart only by asking the reader afterwards.
        if (in.failed) unreadable(orders_file);
      }
      for (const std::string *name : files) {
        int fd = ::open(name->c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info;
        // A directory can be opened for reading, though not read as a file, so it is turned away
        // here with the same message as a file that does not open.
        if (fd >= 0 && (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))) {
          ::close(fd);
          fd = -1;
        }
        // The call throws and does not come back, so the lines below have a valid descriptor.
        if (fd < 0) unreadable(*name);
        report().put("Verarbeite Datei `");
        report().put(*name);
        report().put("'.\n");
        orders_file = *name;
        in.open_fd(fd);
        process_order_file(faction_count, unit_count);
        // The result is kept until the file is closed, because the report below leaves the loop by
        // an exception.
        bool failed = in.failed;
        ::close(fd);
        // The descriptor is closed, and a negative one makes refill report the end instead of
        // reading from it.
        in.fd = -1;
        if (failed) unreadable(*name);
      }
      outstream &r = report();
      r.put("\nEs wurden Befehle fuer ");
      r.put(std::to_string(faction_count));
      r.put(faction_count == 1 ? " Partei und " : " Parteien und ");
      r.put(std::to_string(unit_count));
      r.put(unit_count == 1 ? " Einheit gelesen.\n" : " Einheiten gelesen.\n");
      // At least one party and one unit are required, so an empty input is not praised for having
      // no errors.
      if (error_count == 0 && warning_count == 0 && faction_count > 0 && unit_count > 0)
        r.put("Die Befehle scheinen in Ordnung zu sein.\n");
      if (error_count > 1) {
        r.put("Es wurden ");
        r.put(std::to_string(error_count));
        r.put(" Fehler entdeckt.\n");
      } else if (error_count == 1) {
        r.put("Es wurde ein Fehler entdeckt.\n");
      }
      if (warning_count > 1) {
        r.put("Es wurden ");
        r.put(std::to_string(warning_count));
        r.put(" Warnungen entdeckt.\n");
      } else if (warning_count == 1) {
        r.put("Es wurde eine Warnung entdeckt.\n");
      }
      // The count is the exit status, kept within what the system passes on so
      // that a multiple of 256 errors does not look like success.
      throw checker_exit{error_count > 255 ? 255 : static_cast<int>(error_count)};
    } catch (const std::bad_alloc &) {
      out.put("Kein freier Speicher mehr.\n");
      throw checker_exit{1};
    }
  } catch (const checker_exit &e) {
    // Each way out through checker_exit passes here, so text still held in either stream is
    // written before the status is returned.
    out.flush();
    err.flush();
    return e.code;
  }
}

}  // namespace orakel
