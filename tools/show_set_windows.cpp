// The symbol-set utility windows over the sample unit set, for a look or a screenshot:
//   show_set_windows <empty folder> <style> <picture folder>
// The style is "Aqua Light Slate" or "Charcoal Dark Slate". The sample data is made in the folder;
// three pictures and a 3 x 2 counter sheet are imported into the sample unit set, a game view is
// set, and each window is saved as <picture folder>/<window>.png.
#include "Demo_shots.h"

#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "symbols/Sample_data.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"
#include "core/Symbol_editor_state.h"
#include "symedit/Symbol_image_import.h"
#include "symedit/forms/TDefragSyms.h"
#include "symedit/forms/TDeleteSyms.h"
#include "symedit/forms/TJEXAltSyms.h"
#include "symedit/forms/TMergeSyms.h"
#include "symedit/forms/TSymImportSheet.h"
#include "symedit/forms/TSymLoadImages.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QSpinBox>

#include <cstdio>

namespace {
void Shot(QWidget* w, const QString& path)
{
    w->show();
    QApplication::processEvents();
    w->grab().save(path);
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = demo::StartWindowTool(argc, argv, "show_set_windows <empty folder> <style> <picture folder>", false);
    const QString shots = QString::fromLocal8Bit(argv[3]) + QLatin1Char('/');
    QDir().mkpath(shots);
    if (!MakeSampleData(folder)) return 1;
    int slot = -1;
    if (!LoadSymbolSet(SymbolSetsFolder + SampleUnitSetName, 2, 1, &slot)) return 1;
    CurUnitSet = static_cast<std::int8_t>(slot);
    UnitSetFileName = SymbolSetsFolder + SampleUnitSetName;
    SymbolEditKind = 2;

    // Three pictures: a shield, a tower and a flag.
    const QString pics = folder + "pictures/";
    QDir().mkpath(pics);
    const QColor colours[] = {QColor(200, 40, 40), QColor(40, 120, 200), QColor(240, 200, 40)};
    const char* names[] = {"Shield", "Tower", "Flag"};
    for (int i = 0; i < 3; ++i) {
        QImage img(64, 64, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setBrush(colours[i]);
        p.setPen(QPen(Qt::black, 3));
        if (i == 0) p.drawEllipse(6, 6, 52, 52);
        else if (i == 1) p.drawRect(16, 4, 32, 56);
        else p.drawPolygon(QPolygon({QPoint(8, 8), QPoint(56, 20), QPoint(8, 40)}));
        p.end();
        img.save(pics + names[i] + QStringLiteral(".png"));
    }
    TSymLoadImages images;
    images.FormActivate();
    Dialogs::Answer answer;
    answer.kind = Dialogs::Kind::Folder;
    answer.path = pics;
    Dialogs::Queue(answer);
    images.btnSelectDirClick();
    images.btnSelAllClick();
    Shot(&images, shots + "images.png");
    images.ImportCheckedImages();

    // A 3 x 2 counter sheet.
    QImage sheet(300, 200, QImage::Format_RGB32);
    sheet.fill(QColor(230, 220, 190));
    QPainter p(&sheet);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            p.setBrush(QColor(60 + 60 * c, 90 + 80 * r, 70));
            p.setPen(QPen(Qt::black, 2));
            p.drawRect(c * 100 + 8, r * 100 + 8, 84, 84);
            p.drawText(QRect(c * 100 + 8, r * 100 + 8, 84, 84), Qt::AlignCenter, QStringLiteral("%1-%2").arg(r + 1).arg(c + 1));
        }
    p.end();
    sheet.save(folder + "counters.png");
    TSymImportSheet cut;
    cut.resize(900, 600);
    cut.FormResize();
    cut.OpenSheet(folder + "counters.png");
    cut.udRegionWd->setValue(3);
    cut.udRegionHt->setValue(2);
    Shot(&cut, shots + "sheet.png");
    cut.btnImportClick();
    FinishSymbolImport();

    TJEXAltSyms views(nullptr, 2);
    views.btn_AddViewClick();
    views.edit_ViewName->setText(QStringLiteral("Winter"));
    views.btn_NewAcceptClick();
    const int n = static_cast<int>(SetOfKind(2)->Symbols.size());
    views.DrawGridSelectCell(2, 0);
    views.SymLst->setCurrentRow(n - 1);
    views.ShowListSymbol();
    views.btn_SetViewSymClick();
    Shot(&views, shots + "views.png");

    TDeleteSyms remove;
    Shot(&remove, shots + "remove.png");
    TDefragSyms defrag;
    Shot(&defrag, shots + "defrag.png");
    TMergeSyms merge;
    Shot(&merge, shots + "merge.png");
    std::printf("%d symbols\n", n);
    return 0;
}
