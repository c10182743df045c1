#pragma once

// The program: application object, styles, the long-lived windows and the message loop.
int WinMain(int argc, char** argv);
