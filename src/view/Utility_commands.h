// The main window's commands that open a window of their own: the map bundle windows, printing,
// the map description and the location information of the map pop-up.
#pragma once

class TMainForm;

void MM_CreateMapWADClick(TMainForm* form);
void MM_OpenMapWADClick(TMainForm* form);
void MM_PrintMapClick(TMainForm* form);
void MM_AddMapDescrClick(TMainForm* form);
// The location information window for SelectedHex (only for a location on the map); "Done"
// redraws the map.
void LocationInformation1Click(TMainForm* form);
