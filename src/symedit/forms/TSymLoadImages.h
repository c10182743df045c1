// "Import Unit Images": the picture files of one folder become new symbols of the current unit
// set, one per checked file, named after the file. The window made at start-up stays hidden; the
// symbol design panel makes one per use.
#pragma once

#include "platform/Graphics.h"

#include <QDialog>
#include <QStringList>

#include <cstdint>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

class TSymLoadImages : public QDialog {
    Q_OBJECT

public:
    explicit TSymLoadImages(QWidget* owner = nullptr);
    ~TSymLoadImages() override;

    QWidget* ImagePanel = nullptr;
    QLabel* Label12 = nullptr;          // "Images"
    QListWidget* imgLstCB = nullptr;    // check list of the file names
    QPushButton* btnSelAll = nullptr;   // "+/-"
    QLabel* dirLbl = nullptr;           // "Dir:-"
    QPushButton* btnSelectDir = nullptr; // "Change Folder/Browse"
    QLabel* Image = nullptr;            // 320 x 320, the picture fitted
    QLabel* xImg = nullptr;             // the picture as the largest level will show it
    QWidget* Panel1 = nullptr;
    QLabel* Label1 = nullptr;           // "Scaling Options"
    QRadioButton* RadioButton1 = nullptr; // "Best Fit"
    QRadioButton* RadioButton2 = nullptr; // "Stretch "
    QPushButton* Button1 = nullptr;     // "Import Images"
    QPushButton* Button2 = nullptr;     // "Done"

    QString Folder;                      // ends in a separator
    QStringList ImageFiles;              // full paths, in list order
    std::vector<std::int32_t> Widths, Heights;   // per level, from the set's last symbol
    TBitmap Loaded;                      // the picture shown last
    std::int32_t CurrentImage = -1;
    QStringList Skipped;                 // files of the last import that could not be read

    void FormActivate();
    void btnSelectDirClick();
    void imgLstCBClick();
    void btnSelAllClick();
    void RadioButton1Click() { ShowSymbolPreview(); }
    void RadioButton2Click() { ShowSymbolPreview(); }
    void Button1Click();
    // Every file of the folder (no folders), sorted by name ignoring case.
    QStringList ListFolderFiles() const;
    static QStringList KeepImageFiles(const QStringList& files);
    void FillImageList();
    // False when the file could not be read (the loaded picture is then empty).
    bool ShowImage(int file);
    void ShowSymbolPreview();
    // The number of symbols added.
    int ImportCheckedImages();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PlacePreviews();
    void ClearPreviews();
};

extern TSymLoadImages* SymLoadImages;
