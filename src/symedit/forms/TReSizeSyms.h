// "Adjust Zoom Levels": resizes every symbol of one zoom level of the edited set by a number of
// pixels, in place or into a new level appended to the set, and removes levels. It works on the
// defined levels only and changes the set in memory (the set is then marked as changed); the
// panel writes the files. Made at its first use and kept.
#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QCheckBox;
class QGroupBox;
class QImage;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TBitmap;
class TUpDownBox;

class TReSizeSyms : public QDialog {
    Q_OBJECT

public:
    explicit TReSizeSyms(QWidget* owner = nullptr);

    QGroupBox* GroupBox1 = nullptr;
    QListWidget* LevelBox = nullptr;
    QPushButton* btnXLvl = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QRadioButton* rbInc = nullptr;
    QRadioButton* rbDec = nullptr;
    QLineEdit* meWd = nullptr;
    TUpDownBox* udSze = nullptr;
    QLabel* lblSze = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* btnReSze = nullptr;
    QLabel* Label4 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* btnOk = nullptr;

    // Symbol 0's cell at each listed level.
    std::vector<std::int32_t> LevelWidths;
    std::vector<std::int32_t> LevelHeights;

    void FormActivate();
    void FillLevelList();
    void ShowNewSize();
    static int NewLevelSize(bool increase, int step, int oldSize);
    void ResizeSelectedLevel();
    // False when nothing was changed (a step or kind out of range, a level that does not exist, or
    // a sheet that would grow past what the set reader accepts: refused with its message).
    bool ResizeLevel(bool increase, int step, int level, int kind, bool toNewLevel);
    static bool IsFullHexImage(const QImage& image, int gridKind);
    void RedrawGridSymbol(int level);
    void ScaleLineWidths(int level, float ratio);
    void RemoveTerrainLevel(int level);
    void RemoveUnitLevel(int level);

    void LevelBoxClick();
    void btnXLvlClick();
    void btnReSzeClick();
    void meWdChange();
    void rbIncClick();
    void rbDecClick();
    void btnOkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int LevelCount() const;
    // With a map loaded the scaled slot goes before a change and comes back after it.
    void BeginChange();
    void EndChange(int keepBaseNear);
    void ShowProgress(const QString& text, int value, int maximum);
    bool ResizeTerrainLevel(bool increase, int step, int level, bool toNewLevel);
    bool ResizeUnitLevel(bool increase, int step, int level, bool toNewLevel);
};
