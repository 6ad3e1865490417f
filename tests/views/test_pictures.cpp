// The keys that write the pictures: "w" on the main screen asks for the
// HTML map's file, "w" in the graphical overview for the PNG map's; the
// offered name, a name typed over it, Esc, and the box that tells the
// outcome.
#include <filesystem>

#include "client/views/html_map.h"
#include "client/views/overview.h"
#include "client/views/png_map.h"
#include "tests/views/pictures_fixture.h"
#include "toolkit/graphics.h"

namespace pictures_test {
namespace {

class Picture_Keys_Test : public Pictures_Test {
 protected:
  void SetUp() override {
    Pictures_Test::SetUp();
    Sample_World();
  }
  void Keys(const std::string& text) {
    for (unsigned char c : text) hb->Push_Key(c, platform::Scan_Of_Char(c));
  }
  std::string Screen() const { return hb->Text(1, 1, 80, 50); }
};

TEST_F(Picture_Keys_Test, TheHtmlMapGoesIntoTheOfferedFile) {
  Until_Wait(Html_Map_Key);
  EXPECT_NE(Screen().find("HTML-Karte in Datei : weltkarte.html"), std::string::npos) << Screen();
  EXPECT_FALSE(std::filesystem::exists(dir / "weltkarte.html"));

  Keys("\r");
  Until_Wait(Html_Map_Key);  // the box that tells the outcome waits for its key
  EXPECT_NE(Screen().find("Weltkarte in Datei weltkarte.html gespeichert."), std::string::npos) << Screen();
  EXPECT_EQ(Read_File(dir / "weltkarte.html"), Html_Map_Page());
}

TEST_F(Picture_Keys_Test, ANameTypedReplacesTheOfferedOneAndEscWritesNothing) {
  Keys("eigene.html\r ");
  Html_Map_Key();
  EXPECT_EQ(Read_File(dir / "eigene.html"), Html_Map_Page());
  EXPECT_FALSE(std::filesystem::exists(dir / "weltkarte.html"));

  Keys("\x1b");
  Html_Map_Key();
  EXPECT_EQ(std::vector<std::string>({"eigene.html"}), [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().extension() == ".html") names.push_back(e.path().filename().string());
    return names;
  }());
}

TEST_F(Picture_Keys_Test, AFileThatCannotBeWrittenIsToldInABoxToGoBackFrom) {
  Keys("kein/verzeichnis/karte.html\r");
  Until_Wait(Html_Map_Key);
  EXPECT_NE(Screen().find("Kann Datei kein/verzeichnis/karte.html nicht anlegen!"), std::string::npos) << Screen();
  EXPECT_NE(Screen().find("Zurück mit jeder Taste !"), std::string::npos) << Screen();
}

// In the overview "w" asks over the picture, writes the PNG of the whole
// world and draws the picture again; Ctrl-Home, whose scan code is the
// letter's, does not.
TEST_F(Picture_Keys_Test, TheOverviewWritesThePngMap) {
  // Keys typed after the picture came up (it drops those typed ahead).
  hb->Push_Idle();
  hb->Push_Ext(platform::K_CTRL_HOME);
  Keys("w\r ");
  hb->Push_Idle();  // the box's own look for a key typed ahead
  hb->Push_Idle();
  Keys("\x1b");
  try {
    Graphic_Overview(0, 0, 10);
  } catch (const platform::Input_Exhausted&) {
    FAIL() << "waits for more keys:\n" << Screen() << "\npictures " << Overview.pictures << " pending " << hb->Pending();
  }
  EXPECT_EQ(Overview.pictures, 2);
  const TDecoded png = Decode_Png(Read_File(dir / "weltkarte.png"));
  TPng_Picture picture;
  std::string why;
  ASSERT_TRUE(Draw_Png_Map(picture, why)) << why;
  EXPECT_EQ(png.width, picture.layout.width);
  EXPECT_EQ(png.height, picture.layout.height);
  EXPECT_FALSE(Graph.active);
}

}  // namespace
}  // namespace pictures_test
