// The "Map Information" window as the checks below the view show it.
#pragma once

// Creates the window, shows MemoLines in it modally and frees it.
void ShowMapInformation();
