#include "client/shell/cmdline.h"

int main(int argc, char** argv) {
  Set_Command_Line(argc, argv);
  if (auto code = Early_Exit_Request()) return *code;
  return 0;
}
