// The reset of all data: before a map or a game is loaded, when a new game is started and when the
// main window closes, every program-wide record of the open document is emptied: the game records,
// the map layers, the symbol sets, the legacy per-location map model and the line-of-sight flag.
// It sits on the highest floor it empties: each floor below resets its own records.
#pragma once

// ClearGameData(false, false), ClearMapLayers, ReleaseAllSymbolSets, ClearMapLinkData,
// ClearLegacyUnitClasses, in this order; both undo stores are emptied too (their files stay and
// are overwritten by later pushes), and MapFileName and GameFileName are cleared.
void ResetAllData();
