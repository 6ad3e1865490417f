// The program's frame: command line, the loop over files, and the summary.
#include "checker/program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include "checker/checker.h"

namespace orakel {

namespace {

const char version[] = "ORAKEL 4.2";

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

const char usage_options[] =
    " [Optionen] Befehlsdatei\n"
    "-  Verwendet stdin anstelle einer input datei.\n"
    "-b unterdrueckt Warnungen und Fehler (brief)\n"
    "-e schreibt die gepruefte Datei auf stdout (echo)\n"
    "-h zeigt diese kleine Hilfe an (help)\n"
    "-m findet weniger Fehler, spart aber Speicher (low mem)\n"
    "-q unterdrueckt den Vorspann (quiet)\n"
    "-s verwendet kein stderr fuer Warnungen, Fehler etc.\n"
    "-w unterdrueckt alle Warnungen (no warnings)\n";

// What --help adds to the usage text.
const char help_rest[] =
    "-? wie -h\n"
    "--help zeigt diese Hilfe auf stdout an\n"
    "--version zeigt Name und Version an\n"
    "Optionen gelten fuer alle Dateien, wo sie auch stehen; nur ihr zweites\n"
    "Zeichen zaehlt (-echo ist -e), /x wirkt wie -x.  Ohne Datei wird stdin\n"
    "gelesen.  Fehler und Warnungen stehen auf stderr (mit -s auf stdout).\n"
    "Exit-Status: die Zahl der Fehler (hoechstens 255); 1 nach -h, einer\n"
    "unbekannten Option oder ohne freien Speicher; 2, wenn eine Datei nicht\n"
    "gelesen werden kann; 0 nach --help, --version oder ohne Argumente.\n";

// The file name shown in messages while standard input is read.
const char stdin_name[] = "stdin";

// Ends the run with an exit status, flushing what was written on the way out.
struct program_exit {
  int code;
};

void usage(outstream &to, const std::string &program) {
  to.put("Benutzung: ");
  to.put(program);
  to.put(usage_options);
}

// Checks the file open on `fd`; false when reading it failed.
bool check_descriptor(checker &c, int fd, std::string_view name) {
  c.input().open_fd(fd);
  c.check(name);
  return !c.input().failed();
}

}  // namespace

int run_program(const std::vector<std::string> &args, outstream &out, outstream &err,
                std::size_t memory_limit) {
  outstream::pair(out, err);
  check_options options;
  options.memory_limit = memory_limit;
  auto report = [&]() -> outstream & { return options.use_stderr ? err : out; };
  try {
    try {
      const std::string program = args.empty() ? std::string("orakel") : args[0];
      if (args.size() <= 1) {
        usage(err, program);
        throw program_exit{0};
      }
      std::vector<const std::string *> files;
      for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--help") {
          usage(out, program);
          out.put(help_rest);
          throw program_exit{0};
        }
        if (a == "--version") {
          out.put(version);
          out.put('\n');
          throw program_exit{0};
        }
        // A leading '/' also starts an option, as on DOS; an argument with a
        // further '/' is a path with directories and so a file.
        bool option = !a.empty() && (a[0] == '-' || (a[0] == '/' && a.find('/', 1) == std::string::npos));
        if (!option) {
          files.push_back(&a);
          continue;
        }
        switch (apply_option(a, options)) {
          case option_effect::set:
          case option_effect::none:
            break;
          case option_effect::help:
            usage(report(), program);
            throw program_exit{1};
          case option_effect::unknown:
            report().put("Option '");
            report().put(a);
            report().put("' unbekannt.\n");
            throw program_exit{1};
        }
      }
      out.put(banner);
      if (!options.quiet) out.put(licence);
      checker c(options, out, &report());
      // A read that fails ends the run as a file that cannot be opened does:
      // what was read is no complete orders file.
      auto unreadable = [&](const std::string &name) {
        report().put("Kann Datei `");
        report().put(name);
        report().put("' nicht lesen.\n");
        throw program_exit{2};
      };
      if (files.empty() && !check_descriptor(c, 0, stdin_name)) unreadable(stdin_name);
      for (const std::string *name : files) {
        int fd = ::open(name->c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info;
        if (fd >= 0 && (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))) {
          ::close(fd);
          fd = -1;
        }
        if (fd < 0) unreadable(*name);
        report().put("Verarbeite Datei `");
        report().put(*name);
        report().put("'.\n");
        const bool read = check_descriptor(c, fd, *name);
        ::close(fd);
        if (!read) unreadable(*name);
      }
      report().put(summary_lines(c.faction_count(), c.unit_count(), c.error_count(), c.warning_count()));
      throw program_exit{exit_status(c.error_count())};
    } catch (const std::bad_alloc &) {
      out.put("Kein freier Speicher mehr.\n");
      throw program_exit{1};
    }
  } catch (const program_exit &e) {
    out.flush();
    err.flush();
    return e.code;
  }
}

}  // namespace orakel
