/*
 * Each handler opens one utility window modally through ShowAndFree, which owns the window only
 * while it runs and passes back the dialog result. Only the location information window's result
 * is acted on.
 */
#include "view/Utility_commands.h"

#include "core/Layer_store.h"
#include "platform/Dialogs.h"
#include "view/forms/TMAPAddDescription.h"
#include "view/forms/TMAPHexInfo.h"
#include "view/forms/TPrintMap.h"
#include "view/forms/TQELCreateWad.h"
#include "view/forms/TUtilities.h"
#include "view/mapmain.h"

#include <memory>

namespace {

template <class Form>
int ShowAndFree(TMainForm* form)
{
    // The unique_ptr frees the window once ShowModal returns, and also if it throws.
    const std::unique_ptr<Form> w(new Form(form));
    return Dialogs::ShowModal(w.get());
}

}  // namespace

void MM_CreateMapWADClick(TMainForm* form) { ShowAndFree<TQELCreateWad>(form); }

void MM_OpenMapWADClick(TMainForm* form) { ShowAndFree<TUtilities>(form); }

void MM_PrintMapClick(TMainForm* form) { ShowAndFree<TPrintMap>(form); }

void MM_AddMapDescrClick(TMainForm* form) { ShowAndFree<TMAPAddDescription>(form); }

void LocationInformation1Click(TMainForm* form)
{
    if (MapData.SelectedHex < 0 || MapData.SelectedHex >= MapData.MapHexCount) return;
    // Only a result of 1 redraws the map; any other result leaves the view as it is.
    if (ShowAndFree<TMAPHexInfo>(form) == 1) RefreshMap(form);
}
