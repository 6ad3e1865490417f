// The programs where a user gets them: installed with cmake --install into a
// scratch prefix, and from the Debian package unpacked into a scratch root.
// Both must run from there: quarn finds its help file and offers the orakel
// installed beside it, orakel checks an orders file.  And a configuration
// without the test libraries still builds the programs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/process.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/tmux_session.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// Every file below a directory, as relative names, sorted.
std::vector<std::string> Files_Below(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (!e.is_directory()) files.push_back(fs::relative(e.path(), root).string());
  std::sort(files.begin(), files.end());
  return files;
}

const std::vector<std::string> Installed_Files = {"bin/orakel", "bin/quarn", "share/man/man1/orakel.1",
                                                  "share/man/man1/quarn.1", "share/quarn/EDITOR.HLP"};

class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    // Short: quarn's box shows the checker's full name only up to 70
    // characters.
    scratch_ = Make_Scratch_Dir("quarn_inst");
  }
  void TearDown() override { Remove_Scratch_Dir(scratch_); }

  // Runs a program in the scratch directory; fails the test when it does
  // not end with 0.
  e2e::Program_Result Must_Run(const std::string& program, const std::vector<std::string>& args) {
    auto r = e2e::Run_Captured(program, args, scratch_);
    EXPECT_EQ(r.status, 0) << program << "\n" << r.out << r.err;
    return r;
  }

  // The programs below `prefix` (which holds bin/ and share/) as a user runs
  // them.
  void Check_Programs(const fs::path& prefix) {
    EXPECT_EQ(Files_Below(prefix), Installed_Files);
    const std::string quarn = (prefix / "bin/quarn").string(), orakel = (prefix / "bin/orakel").string();

    // quarn --version is the build's.
    EXPECT_EQ(e2e::Run_Captured(quarn, {"--version"}, scratch_).out,
              e2e::Run_Captured(QUARN_PATH, {"--version"}, scratch_).out);

    // orakel on a small orders file: an all-clear, and an error with its
    // line and the exit status 1.
    const fs::path orders = scratch_ / "BEFEHLE.TXT";
    std::ofstream(orders, std::ios::binary) << "PARTEI 42 \"geheim\"\r\nEINHEIT 101\r\n  LERNE Taktik\r\nNAECHSTER\r\n";
    auto good = e2e::Run_Captured(orakel, {"-q", "-s", orders.string()}, scratch_);
    EXPECT_EQ(good.status, 0) << good.out;
    EXPECT_NE(good.out.find("Die Befehle scheinen in Ordnung zu sein."), std::string::npos) << good.out;
    std::ofstream(orders, std::ios::binary) << "PARTEI 42 \"geheim\"\r\nEINHEIT 101\r\n  FOO BAR\r\nNAECHSTER\r\n";
    auto bad = e2e::Run_Captured(orakel, {"-q", "-s", orders.string()}, scratch_);
    EXPECT_EQ(bad.status, 1) << bad.out;
    EXPECT_NE(bad.out.find(orders.string() + ":3: Fehler: "), std::string::npos) << bad.out;

    // quarn in a terminal, in a game directory with nothing else and no
    // PATH: the first start offers the orakel beside it, F1 in the order
    // editor shows the installed help, and leaving runs that orakel.
    if (!e2e::Tmux_Session::Available()) GTEST_SKIP() << "tmux is not installed";
    e2e::Tmux_Session session("installed");
    fs::copy_file(fs::path(QUARN_SOURCE) / "examples/demo/REPORT.TXT", session.Dir() / "REPORT.TXT");
    session.Start("PATH=/nonexistent " + quarn + " /noexplode; echo $? > exit.code; sleep 60");
    auto screen = [&] { return session.Screen(); };
    ASSERT_TRUE(session.Wait_Screen("Folgende Version wurde gefunden:")) << screen();
    EXPECT_TRUE(session.Wait_Screen(orakel)) << screen();
    session.Send({"j"});
    ASSERT_TRUE(session.Wait_Screen("Haftungsausschluss")) << screen();
    session.Send({"Space"});
    ASSERT_TRUE(session.Wait_Screen("Name:  Kornau")) << screen();
    session.Send({"Enter"});
    ASSERT_TRUE(session.Wait_Screen("4 eigene Einheiten")) << screen();
    session.Send({"Enter"});
    ASSERT_TRUE(session.Wait_Screen("F10:Save")) << screen();
    session.Send({"F1"});
    ASSERT_TRUE(session.Wait_Screen("EDITOR HILFE MENÜ")) << screen();
    EXPECT_TRUE(session.Wait_Screen("Suchen und Ersetzen")) << screen();
    session.Send({"Escape"});
    ASSERT_TRUE(session.Wait([&] { return screen().find("EDITOR HILFE") == std::string::npos; })) << screen();
    session.Send({"F10"});
    ASSERT_TRUE(session.Wait([&] { return screen().find("F10:Save") == std::string::npos; })) << screen();
    session.Send({"Escape"});
    ASSERT_TRUE(session.Wait_Screen("Karte von Atlantis")) << screen();
    session.Send({"Escape"});
    // The orders are fine, so orakel's all-clear brings the plain question.
    ASSERT_TRUE(session.Wait_Screen("Beenden ?")) << screen();
    session.Send({"j"});
    const fs::path code = session.Dir() / "exit.code";
    ASSERT_TRUE(session.Wait([&] { return fs::exists(code) && fs::file_size(code) > 0; })) << screen();
    EXPECT_EQ(e2e::Read_File(code), "0\n");
    EXPECT_TRUE(fs::exists(session.Dir() / "QUARN.CFG"));
    EXPECT_FALSE(fs::exists(session.Dir() / "QUARN_SX.TMP"));
  }

  fs::path scratch_;
};

TEST_F(Installed, WithCmakeInstallIntoAFreshPrefix) {
  const fs::path prefix = scratch_ / "prefix";
  Must_Run(CMAKE_PATH, {"--install", QUARN_BUILD, "--prefix", prefix.string()});
  Check_Programs(prefix);
}

TEST_F(Installed, FromTheDebianPackageUnpackedIntoAScratchRoot) {
  const fs::path out = scratch_ / "package";
  Must_Run(CPACK_PATH, {"-G", "DEB", "--config", std::string(QUARN_BUILD) + "/CPackConfig.cmake", "-B", out.string()});
  std::vector<fs::path> debs;
  for (const auto& e : fs::directory_iterator(out))
    if (e.path().extension() == ".deb") debs.push_back(e.path());
  ASSERT_EQ(debs.size(), 1u);
  const std::string deb = debs[0].string();
  const std::string dpkg_deb = platform::Search_Program("dpkg-deb"), dpkg = platform::Search_Program("dpkg");
  ASSERT_FALSE(dpkg_deb.empty() || dpkg.empty()) << "dpkg is not installed";

  auto field = [&](const std::string& name) {
    std::string v = Must_Run(dpkg_deb, {"-f", deb, name}).out;
    while (!v.empty() && v.back() == '\n') v.pop_back();
    return v;
  };
  EXPECT_EQ(field("Package"), "quarn");
  // The package's version is the one quarn tells.
  EXPECT_EQ("quarn " + field("Version") + "\n", e2e::Run_Captured(QUARN_PATH, {"--version"}, scratch_).out);
  // The run-time libraries: the C and C++ libraries and the terminfo layer
  // of ncurses that the terminal backend uses.
  const std::string depends = field("Depends");
  for (const char* lib : {"libc6 ", "libstdc++6 ", "libtinfo6 "})
    EXPECT_NE((depends + " ").find(lib), std::string::npos) << lib << " in " << depends;
  EXPECT_NE(field("Description").find("\n quarn reads the turn's computer report"), std::string::npos) << field("Description");

  const fs::path root = scratch_ / "root";
  Must_Run(dpkg, {"-x", deb, root.string()});
  EXPECT_EQ(Files_Below(root).size(), Installed_Files.size());
  Check_Programs(root / "usr");
}

// Without GoogleTest and Google Benchmark the configuration still succeeds,
// says that it skips them, and builds the programs.
TEST_F(Installed, AConfigurationWithoutTheTestLibrariesBuildsThePrograms) {
  const fs::path build = scratch_ / "build";
  auto r = Must_Run(CMAKE_PATH, {"-S", QUARN_SOURCE, "-B", build.string(), "-G", CMAKE_GENERATOR_NAME,
                                 "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON", "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"});
  EXPECT_NE(r.out.find("GoogleTest not found: the tests are skipped"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Google Benchmark not found: the benchmarks are skipped"), std::string::npos) << r.out;
  // Both programs are targets, no test is; orakel is built (quarn takes
  // too long for a test, and the same libraries go into it as here).
  const std::string targets = Must_Run(CMAKE_PATH, {"--build", build.string(), "--target", "help"}).out;
  EXPECT_NE(targets.find("quarn"), std::string::npos) << targets;
  EXPECT_EQ(targets.find("shell_tests"), std::string::npos) << targets;
  Must_Run(CMAKE_PATH, {"--build", build.string(), "--target", "orakel"});
  auto run = e2e::Run_Captured((build / "bin/orakel").string(), {"-q", "-"}, scratch_);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.err.find("Es wurden Befehle fuer 0 Parteien und 0 Einheiten gelesen."), std::string::npos) << run.err;
}

}  // namespace
