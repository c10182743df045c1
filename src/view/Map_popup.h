// The map pop-up's commands on the location last pressed (SelectedHex), the four toggles that
// switch whole kinds of layers on and off, and the map utility commands of the Maps and File
// menus: the overlay symbol, the two base-terrain filters, crop and resize (refused for tiles)
// and saving a map as a tile; the tile composer's command.
#pragma once

class TMainForm;

// Removes the top symbol of the location in the current symbols layer (one undo step "Terrain
// Change" when there is one to remove). 1 when the location lies inside the layer's lists.
int RemoveLastSymbol(int location);

// ---- the map pop-up ----
void ClearLastEnteredClick(TMainForm* form);
void ClearCurrentLayer1Click(TMainForm* form);
void ClearLocation1Click(TMainForm* form);
void CopySymbolFromMap1Click(TMainForm* form);
void PushSymbolDown1Click(TMainForm* form);

// ---- "Toggle Map Items Drawn" ----
void PrimaryTerrain1Click(TMainForm* form);
void Hexlines2Click(TMainForm* form);
void Hexsides2Click(TMainForm* form);
void PlacenameCityText1Click(TMainForm* form);

// ---- map utilities ----
void MM_SetOverlaySymClick(TMainForm* form);
void MM_FilterTerClick(TMainForm* form);
void MM_FilterDupesClick(TMainForm* form);
void MM_CropMapClick(TMainForm* form);
// The crop tool once an open map (not a tile) passed the crop command's check: tool mode 300, no
// corners yet, CropMapName "New Map", the status "Select upper left corner of map to crop".
void BeginCropTool(TMainForm* form);
void MM_ResizeMapClick(TMainForm* form);
// The "Adjust Map Area Size" window, shown modally and freed (nothing without a map).
void ShowMapResizeWindow(TMainForm* form);
// "View/Edit Tessellar Rotation Symbols": the rotation-symbol window over the map's terrain set,
// shown modally and freed (nothing without a terrain set holding symbols).
void MM_ViewEditUvoRotationSymsClick(TMainForm* form);
// Saves the open map as a tile: the map counts as a tile for that save only (a cancelled or
// failed save leaves it a map under its old name).
void SaveMapAsTileClick(TMainForm* form);
// "Tessellar Plotsmith": the open map counts as modified and the save question is asked
// ("Yes|No|Cancel"); unless cancelled, the tile composer is prepared and shown (not modally).
void MN_TilewrightClick(TMainForm* form);
