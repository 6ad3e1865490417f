#include "toolkit/toolkit.h"

void Toolkit_Init(int rows, bool mono) {
  Screen_Init(rows);
  Colors = TColors{};
  Set_Color_Set(mono);
  Windows = TWindows{};
  Splash = TSplash{};
  Explode = TExplode{};
  Input_Init();
  Forms = TForms{};
  Boxes = TBoxes{};
  Pick = TPick{};
  Errors = TErrors{};
  Batch = TBatch{};
  Palette = TPalette{};
  Standard_Palette(Palette.startup);
  Standard_Palette(Palette.program);
  Standard_Palette(Palette.shown);
}
