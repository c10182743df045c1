// The "Game Pages" window: the open game's pages of information for its players, text pages and
// picture pages, each with a title. During set-up pages are added, removed and given pictures;
// once play has begun their titles and texts can still be edited. Created, shown modally and
// destroyed by each opener.
#pragma once

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TBitmap;

class TGMEPages : public QDialog {
    Q_OBJECT

public:
    explicit TGMEPages(QWidget* owner = nullptr);
    ~TGMEPages() override;

    QComboBox* cmboPages = nullptr;
    QLineEdit* edtTitle = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* btnChngImg = nullptr;
    QPushButton* btnAddText = nullptr;
    QPushButton* btnAddImg = nullptr;
    QPushButton* btnXPage = nullptr;
    QPushButton* btnOK = nullptr;

    int ShownPage = -1;

    // ---- handlers ----
    void FormActivate();
    void FormResize();
    void cmboPagesClick(int index);
    void edtTitleChange(const QString& text);
    void btnAddTextClick();
    void btnAddImgClick();
    void btnChngImgClick();
    void btnXPageClick();
    void btnOKClick();

    // The picture area's picture (empty when none is shown).
    const TBitmap* ShownPicture() const { return PageImage.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillPageList();
    void ShowPage(int index);
    void DrawPageImage();
    void LoadMemoFromPage(int index);
    void StorePageText(int index);
    void ChoosePageImage();
    void ResetPageView();
    bool AppendPage(int kind, const QString& title);
    void PlaceViews();

    std::unique_ptr<TBitmap> PageImage;   // the shown page's picture fitted to the picture area
};

// "Game Pages" of the menu and of the dashboard: the window created, shown modally, destroyed.
void ShowGamePagesWindow(QWidget* owner);
