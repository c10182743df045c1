#include "app/WinMain.h"
#include "state/Edition.h"

int main(int argc, char** argv) { Edition = 1; return WinMain(argc, argv); }
