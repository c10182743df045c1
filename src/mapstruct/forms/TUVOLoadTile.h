// "Add Tessellar Map Tile": picks one tile file of the tile folder for the tile composer's
// "Add Tile". Lists the tiles (TileFileList and its partners, kept between showings) with their
// size and description, previews the picture saved beside the selected one and can switch to
// another folder. Made per use with the composer as owner, centred on it and shown modally; the
// choice comes back in ChosenTileFile.
#pragma once

#include "platform/Graphics.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
class TUVOPlotsmith;

class TUVOLoadTile : public QDialog {
    Q_OBJECT

public:
    // Lists the tile folder when the lists are empty; restores the size stored in form slot 2.
    explicit TUVOLoadTile(TUVOPlotsmith* owner = nullptr);

    QTableWidget* UvoGrid = nullptr;   // "Tile", "SIZE", "INFO"; one row a listed tile
    QLabel* Label2 = nullptr;          // "Preview:"
    QLabel* Image1 = nullptr;          // the selected tile's picture, fitted
    QLabel* Label1 = nullptr;          // "Dir:-", then the folder listed
    QPushButton* Button1 = nullptr;    // "Change Folder/Browse"
    QPushButton* Button2 = nullptr;    // "Add Selected"
    QPushButton* Button3 = nullptr;    // "Cancel"

    TUVOPlotsmith* Owner = nullptr;
    int SelectedRow = -1;              // index into the lists; -1 none
    TBitmap PreviewPicture;            // the picture shown last, as loaded

    // Activation: no selection, the grid filled, the folder shown, the first tile selected.
    void FormActivate();
    // "Change Folder/Browse": the folder chooser; a chosen folder becomes TileFolder and the
    // composer renders its missing pictures. Then the lists are rebuilt in either case.
    void Button1Click();
    // "Add Selected": ends with Accepted and the selected tile in ChosenTileFile, or cancels when
    // nothing is listed or selected.
    void Button2Click();
    // "Cancel": ChosenTileFile emptied; ends with Rejected.
    void Button3Click();
    // A click on (or a move to) grid row `row` (0 is the first tile); a double click adds it.
    void UvoGridClick(int row);
    void UvoGridDblClick(int row);
    // The grid rows rewritten from the lists; enabled only when tiles are listed.
    void FillGrid();
    // Loads the picture beside the selected tile when there is one (else the previous picture
    // stays) and shows it fitted into Image1.
    void ShowPreview();

    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SelectRow(int row);
    void DrawPreview();
    bool filling_ = false;
};

// Shows the dialog modally, centred on the owner (which may be nullptr). True on "Add Selected"
// with ChosenTileFile set; false when cancelled, ChosenTileFile then empty. In scripted mode the
// form is not shown: an Accepted answer keeps ChosenTileFile as the caller left it (true when it
// is not empty), any other answer empties it.
bool ShowLoadTileDialog(TUVOPlotsmith* owner);
