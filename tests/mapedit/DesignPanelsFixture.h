// The map-editing fixture with the design panels of lines, text, elevation and removal created as
// at start-up.
#pragma once

#include "MapEditingFixture.h"

#include "mapedit/forms/TDsnPnl_Elevation.h"
#include "mapedit/forms/TDsnPnl_Lines.h"
#include "mapedit/forms/TDsnPnl_Text.h"
#include "mapedit/forms/TDsnPnl_XItems.h"

class DesignPanels : public MapEditing {
protected:
    void SetUp() override
    {
        MapEditing::SetUp();
        DsnPnl_Lines = new TDsnPnl_Lines(form_.get());
        DsnPnl_Text = new TDsnPnl_Text(form_.get());
        DsnPnl_Elevation = new TDsnPnl_Elevation(form_.get());
        DsnPnl_XItems = new TDsnPnl_XItems(form_.get());
    }
};
