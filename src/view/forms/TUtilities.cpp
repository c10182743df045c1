/*
 * Lists the bundle files that ListBundleFiles returns. A click on one reads its header into four
 * parallel vectors (names, packed dates, sizes and selection flags) that feed a three-column grid.
 * Helpers number rows with 0 as the title row, so entry e sits in grid row e but is passed as row
 * e+1. Clicking a row toggles its mark, and pressing a header sorts by that column in alternating
 * directions. Extraction unpacks all entries, or only the marked ones, from the path in Edit1 to
 * the path in Edit2 under a wait cursor.
 */
#include "view/forms/TUtilities.h"

#include "core/Map_bundles.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "platform/Form_place.h"
#include "platform/Paths.h"
#include "platform/Wait_cursor.h"
#include "platform/Message_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>

// Examples: 999 bytes gives "1 KB", 1500 gives llround(1.5) = 2 and so "2 KB", and 1234567 gives
// 1235, shown as "1,235 KB" in an English locale. Every size below 1000, negative ones included,
// reads "1 KB".
QString BundleSizeText(std::int32_t size)
{
    if (size < 1000) return QStringLiteral("1 KB");
    const auto kb = static_cast<qlonglong>(std::llround(double(size) * 0.001));
    return QLocale().toString(kb) + QStringLiteral(" KB");
}

QString BundleDateText(std::int32_t packed)
{
    const QDateTime t = UnpackFileDate(packed);
    // A time of exactly 00:00 is taken to mean "no time", so only the date is shown.
    if (t.time() == QTime(0, 0)) return QLocale().toString(t.date(), QLocale::ShortFormat);
    return QLocale().toString(t, QLocale::ShortFormat);
}

TUtilities::TUtilities(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Utilities"));
    setWindowTitle(QStringLiteral("Extract Map Bundle"));
    resize(633, 388);
    // The minimum equals the starting size, so dw and dh in resizeEvent are never negative.
    setMinimumSize(633, 388);

    QMDList = new QListWidget(this);
    QMDList->setObjectName(QStringLiteral("QMDList"));
    QMDList->setFrameShape(QFrame::NoFrame);
    QPalette pal = QMDList->palette();
    pal.setColor(QPalette::Base, QColor(0, 94, 138));
    pal.setColor(QPalette::Text, Qt::white);
    QMDList->setPalette(pal);
    Label1 = new QLabel(QStringLiteral("Contents:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Grid = new QTableWidget(1, 3, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels({QStringLiteral("File"), QStringLiteral("Date"), QStringLiteral("Size")});
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(16);
    Grid->verticalHeader()->setMinimumSectionSize(16);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Grid->horizontalHeader()->setSectionsClickable(true);
    // Qt's own selection is off; EntrySelected records which entries are marked, and GridDrawCell
    // colours them.
    Grid->setSelectionMode(QAbstractItemView::NoSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setFocusPolicy(Qt::NoFocus);
    Label2 = new QLabel(QStringLiteral("Source Directory:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFrame(false);
    Edit1->setEnabled(false);
    SrcDirBtn = new QPushButton(QStringLiteral("DIR"), this);
    SrcDirBtn->setObjectName(QStringLiteral("SrcDirBtn"));
    Label3 = new QLabel(QStringLiteral("Dest Directory:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setFrame(false);
    DstDirBtn = new QPushButton(QStringLiteral("DIR"), this);
    DstDirBtn->setObjectName(QStringLiteral("DstDirBtn"));
    lblStatus = new QLabel(QStringLiteral("Status:-"), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    ExtractMQD = new QPushButton(QStringLiteral("Extract Archive"), this);
    ExtractMQD->setObjectName(QStringLiteral("ExtractMQD"));
    ExtractMQD->setEnabled(false);
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);

    connect(QMDList, &QListWidget::itemClicked, this, [this] { QMDListClick(); });
    // Grid rows are 0-based, while GridClick uses the numbering with a title row, hence row + 1.
    connect(Grid, &QTableWidget::cellClicked, this, [this](int row, int) { GridClick(row + 1); });
    connect(Grid->horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int section) {
        // The header press becomes a point for GridMouseDown: x is 1 plus the widths of the
        // columns left of the pressed one, and y is 1, inside the 15-pixel header band. With
        // widths of 200/150/50, a press on section 1 gives x = 201, which lands in column 1.
        int x = 1;
        for (int c = 0; c < section; ++c) x += Grid->columnWidth(c);
        GridMouseDown(x, 1);
    });
    connect(SrcDirBtn, &QPushButton::clicked, this, &TUtilities::DirBtnClick);
    connect(DstDirBtn, &QPushButton::clicked, this, &TUtilities::DirBtnClick);
    connect(ExtractMQD, &QPushButton::clicked, this, &TUtilities::ExtractMQDClick);
    connect(OkBtn, &QPushButton::clicked, this, &TUtilities::OkBtnClick);
}

void TUtilities::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // These are offsets from the design size: at 733x438, dw = 100 and dh = 50. The list and grid
    // grow 50 taller, the grid grows 100 wider, and the lower rows move down by 50.
    const int dw = width() - 633, dh = height() - 388;
    QMDList->setGeometry(8, 16, 169, 241 + dh);
    Label1->setGeometry(184, 24, 200, 18);
    Grid->setGeometry(184, 48, 433 + dw, 209 + dh);
    Label2->setGeometry(8, 264 + dh, 200, 14);
    Edit1->setGeometry(8, 278 + dh, 569 + dw, 21);
    SrcDirBtn->setGeometry(584 + dw, 274 + dh, 33, 25);
    Label3->setGeometry(8, 304 + dh, 200, 14);
    Edit2->setGeometry(8, 318 + dh, 569 + dw, 21);
    DstDirBtn->setGeometry(584 + dw, 314 + dh, 33, 25);
    lblStatus->setGeometry(8, 344 + dh, 400, 16);
    ExtractMQD->setGeometry(427 + dw, 359 + dh, 110, 25);
    OkBtn->setGeometry(542 + dw, 359 + dh, 85, 25);
}

void TUtilities::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (parentWidget()) CentreFormOver(this, parentWidget());
    // The bundle list is filled on the first show only; DirBtnClick refills it later.
    if (!activated_) FormActivate();
}

void TUtilities::FormActivate()
{
    activated_ = true;
    FillBundleList();
    ResetBundleView();
}

void TUtilities::FillBundleList()
{
    BundleFileNames.clear();
    QMDList->clear();
    // BundleFileNames keeps the full paths in the list's order, so a list row indexes it directly;
    // the list itself shows only file names.
    for (const QString& f : ListBundleFiles()) {
        BundleFileNames.push_back(f);
        QMDList->addItem(ExtractFileName(f));
    }
}

void TUtilities::ResetBundleView()
{
    // The column widths return to 200/150/50, and the table to one empty, disabled row. SortColumn
    // and SortDirection go back to 0 and both edits are cleared, so Extract stays off until a
    // bundle loads.
    Grid->setColumnCount(3);
    Grid->setColumnWidth(0, 200);
    Grid->setColumnWidth(1, 150);
    Grid->setColumnWidth(2, 50);
    Grid->clearContents();
    Grid->setRowCount(1);
    Grid->setEnabled(false);
    EntryNames.clear();
    EntryDates.clear();
    EntrySizes.clear();
    EntrySelected.clear();
    SortColumn = 0;
    SortDirection = 0;
    Edit1->clear();
    Edit2->clear();
    ExtractMQD->setEnabled(false);
}

void TUtilities::QMDListClick()
{
    lblStatus->setText(QStringLiteral("Status:-"));
    const int i = QMDList->currentRow();
    // When there is no current row, or the row is beyond the stored names, the view is cleared.
    if (i < 0 || i >= static_cast<int>(BundleFileNames.size())) {
        ResetBundleView();
        return;
    }
    const QString name = ExtractFileName(BundleFileNames[std::size_t(i)]);
    Edit1->setText(BundleFolder() + name);
    // Destination example: for a bundle named castle.qmd, Edit2 becomes DataFolder +
    // "Maps/castle/castle.qmd", a folder named after the bundle.
    Edit2->setText(DataFolder + QStringLiteral("Maps/") + ChangeFileExt(name, QString()) + QStringLiteral("/") + name);
    LoadBundleIntoGrid();
}

void TUtilities::LoadBundleIntoGrid()
{
    // ReadBundleHeader fills the three vectors; the selection flags are sized to match and all
    // start cleared.
    ReadBundleHeader(Edit1->text(), EntryNames, EntryDates, EntrySizes);
    EntrySelected.assign(EntryNames.size(), 0);
    // A bundle with no readable entries resets the view. The two paths are kept across the reset,
    // so the user still sees which file was tried.
    if (EntryNames.empty()) {
        const QString src = Edit1->text(), dst = Edit2->text();
        ResetBundleView();
        Edit1->setText(src);
        Edit2->setText(dst);
        return;
    }
    Grid->setRowCount(static_cast<int>(EntryNames.size()));
    // The sort column and direction left over from the previous bundle still apply; only
    // ResetBundleView sets them back.
    SortBundleEntries();
    ExtractMQD->setEnabled(true);
    Grid->setEnabled(true);
    RepaintGrid();
}

QString TUtilities::CellText(int column, int row) const
{
    if (row == 0) {
        static const char* const titles[] = {"File", "Date", "Size"};
        return column >= 0 && column < 3 ? QLatin1String(titles[column]) : QString();
    }
    const int e = row - 1;
    // Rows past the entries, and unknown columns, give an empty string.
    if (e < 0 || e >= static_cast<int>(EntryNames.size())) return QString();
    switch (column) {
    case 0: return EntryNames[std::size_t(e)];
    case 1: return BundleDateText(EntryDates[std::size_t(e)]);
    case 2: return BundleSizeText(EntrySizes[std::size_t(e)]);
    default: return QString();
    }
}

void TUtilities::GridDrawCell(int column, int row)
{
    if (row < 1) return;
    const int e = row - 1;
    // A cell's item is created on its first draw and reused after that.
    auto* item = Grid->item(e, column);
    if (!item) {
        item = new QTableWidgetItem;
        Grid->setItem(e, column, item);
    }
    item->setText(CellText(column, row));
    // Marked entries are drawn in the palette's highlight colour with white text; the others are
    // black on white.
    const bool selected = e < static_cast<int>(EntrySelected.size()) && EntrySelected[std::size_t(e)];
    item->setForeground(selected ? QColor(Qt::white) : QColor(Qt::black));
    item->setBackground(selected ? palette().color(QPalette::Highlight) : QColor(Qt::white));
}

void TUtilities::RepaintGrid()
{
    for (int r = 1; r <= static_cast<int>(EntryNames.size()); ++r)
        for (int c = 0; c < 3; ++c) GridDrawCell(c, r);
}

void TUtilities::GridClick(int row)
{
    const int e = row - 1;
    if (e < 0 || e >= static_cast<int>(EntrySelected.size())) return;
    // Each click flips the entry's flag, and the whole grid is redrawn to show the change.
    EntrySelected[std::size_t(e)] = EntrySelected[std::size_t(e)] ? 0 : 1;
    RepaintGrid();
}

void TUtilities::GridMouseDown(int x, int y)
{
    // Only presses within the top 15 pixels count as header presses; an x past the third column is
    // ignored.
    if (y >= 15) return;
    const int w0 = Grid->columnWidth(0), w1 = Grid->columnWidth(1), w2 = Grid->columnWidth(2);
    int column = -1;
    if (x < w0) column = 0;
    else if (x < w0 + w1) column = 1;
    else if (x < w0 + w1 + w2) column = 2;
    if (column < 0) return;
    SortColumn = column;
    // The direction counts 1, 2, 1, 2 and so on, and the first press after the reset value of 0
    // gives 1. Pressing a different column keeps counting, so the new column need not start at 1.
    SortDirection += 1;
    if (SortDirection == 3) SortDirection = 1;
    SortBundleEntries();
    RepaintGrid();
}

bool TUtilities::EntryComesFirst(int a, int b) const
{
    switch (SortColumn) {
    case 1:
        // Direction 1 puts the newest dates and the largest sizes first, but names in ascending
        // locale order; direction 2 reverses each. Direction 0, after a reset, falls into the same
        // branches as 2, so a freshly loaded bundle lists its names in descending order.
        return SortDirection == 1 ? EntryDates[std::size_t(a)] > EntryDates[std::size_t(b)]
                                  : EntryDates[std::size_t(a)] < EntryDates[std::size_t(b)];
    case 2:
        return SortDirection == 1 ? EntrySizes[std::size_t(a)] > EntrySizes[std::size_t(b)]
                                  : EntrySizes[std::size_t(a)] < EntrySizes[std::size_t(b)];
    default: {
        const int c = QString::localeAwareCompare(EntryNames[std::size_t(a)], EntryNames[std::size_t(b)]);
        return SortDirection == 1 ? c < 0 : c > 0;
    }
    }
}

void TUtilities::SortBundleEntries()
{
    const int n = static_cast<int>(EntryNames.size());
    // A selection sort over indices: each pass finds the first entry of the remainder and swaps it
    // into place. All four vectors move together, so names, dates, sizes and marks stay aligned.
    // Equal keys never count as coming first, so among ties the earliest entry is taken.
    for (int i = 0; i < n; ++i) {
        int best = i;
        for (int j = i + 1; j < n; ++j)
            if (EntryComesFirst(j, best)) best = j;
        if (best == i) continue;
        std::swap(EntryNames[std::size_t(i)], EntryNames[std::size_t(best)]);
        std::swap(EntryDates[std::size_t(i)], EntryDates[std::size_t(best)]);
        std::swap(EntrySizes[std::size_t(i)], EntrySizes[std::size_t(best)]);
        std::swap(EntrySelected[std::size_t(i)], EntrySelected[std::size_t(best)]);
    }
}

void TUtilities::ExtractMQDClick()
{
    int selected = 0;
    for (const std::uint8_t s : EntrySelected) selected += s ? 1 : 0;
    bool onlySelected = false;
    // The question is asked only when some but not all entries are marked; with none or all
    // marked, every file is extracted. Only an answer of 1 limits extraction to the marked files.
    if (selected > 0 && selected < static_cast<int>(EntrySelected.size()))
        onlySelected = MessageDlgEx(QStringLiteral("File Extraction"),
                                    QStringLiteral("Extract only the selected files or all files?"),
                                    QStringLiteral("mtConfirmation"), QStringLiteral("Selected|All")) == 1;
    int result = 0;
    {
        // The wait cursor lives only in this block, so it is gone before the status text is set.
        const WaitCursor wait;
        if (onlySelected) {
            QStringList names;
            for (std::size_t i = 0; i < EntryNames.size(); ++i)
                if (EntrySelected[i]) names << EntryNames[i];
            result = ExtractMapBundleFiles(Edit1->text(), Edit2->text(), names, true);
        } else {
            result = ExtractMapBundle(Edit1->text(), Edit2->text(), true);
        }
    }
    // Both extract calls report success as 1 or more.
    lblStatus->setText(result >= 1 ? QStringLiteral("Extraction complete.") : QStringLiteral("Extraction could not complete."));
}

void TUtilities::DirBtnClick()
{
    // The folder dialog starts at the last picked folder while that still exists as a folder, and
    // otherwise at ProgramFolder.
    const QString start = !LastPickedFolder.isEmpty() && QFileInfo(ToLocalPath(LastPickedFolder)).isDir()
                              ? LastPickedFolder
                              : ProgramFolder;
    const QString chosen = Dialogs::ChooseFolder(QStringLiteral("Select Folder"), ToLocalPath(start), this);
    if (chosen.isEmpty()) return;
    // The chosen folder is stored with a trailing '/'. The list is then rebuilt and the view
    // reset, which clears both path fields.
    LastPickedFolder = chosen.endsWith(QLatin1Char('/')) ? chosen : chosen + QLatin1Char('/');
    FillBundleList();
    ResetBundleView();
}

void TUtilities::OkBtnClick() { done(1); }
