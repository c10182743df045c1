#include "app/WinMain.h"
#include "state/Edition.h"

int main(int argc, char** argv) { Edition = 3; return WinMain(argc, argv); }
