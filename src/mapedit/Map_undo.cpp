#include "mapedit/Map_undo.h"

#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "core/Game_records.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "symbols/Scaled_zoom.h"
#include "state/View_state.h"
#include "state/Window_notify.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>

undo_struct PendingUndo;
std::vector<std::int32_t>& PendingUndoListA = PendingUndo.UndoListA;
std::vector<std::int32_t>& PendingUndoListB = PendingUndo.UndoListB;
std::vector<std::int32_t>& PendingUndoLayers = PendingUndo.UndoLayers;

void ResetMapUndoGlobals() { PendingUndo = undo_struct{}; }

namespace {

QString UndoRoot()
{
    return ToLocalPath(ProgramFolder + QStringLiteral("undo/"));
}

QString OwnFolderName()
{
    return QString::number(QCoreApplication::applicationPid());
}

void ShowUndoCaption(const QString& caption) { UpdateUndoButton(caption); }

// True unless the process is known to be gone.
bool ProcessRunning(qint64 pid)
{
    if (pid <= 0) return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// Snapshot folders left by copies of the program that are no longer running.
void RemoveAbandonedFolders()
{
    QDir root(UndoRoot());
    if (!root.exists()) return;
    const QString own = OwnFolderName();
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 pid = name.toLongLong(&numeric);
        if (!numeric || name == own || ProcessRunning(pid)) continue;
        QDir(root.filePath(name)).removeRecursively();
    }
}

// The layers read in draw order go into the slots `order` names, in that order; the slots between
// stay free. Nothing moves when the list does not match the layers read.
void RestoreLayerSlots(const std::vector<std::int32_t>& order)
{
    if (order.size() != MapLayers.size() || order.empty()) return;
    if (*std::min_element(order.begin(), order.end()) < 0) return;
    const std::int32_t top = *std::max_element(order.begin(), order.end());
    std::vector<layer_struct> placed(static_cast<std::size_t>(top) + 1);
    std::vector<char> used(placed.size(), 0);
    for (std::size_t p = 0; p < order.size(); ++p) {
        const auto at = static_cast<std::size_t>(order[p]);
        if (used[at]) return;   // a slot named twice: the order as read stays
        used[at] = 1;
    }
    for (std::size_t p = 0; p < order.size(); ++p) placed[static_cast<std::size_t>(order[p])] = std::move(MapLayers[p]);
    MapLayers = std::move(placed);
    LayerDrawOrder = order;
}

}  // namespace

QString UndoFolder()
{
    const QString folder = UndoRoot() + OwnFolderName() + QLatin1Char('/');
    QDir().mkpath(folder);
    return folder;
}

QString MapUndoFile(int step)
{
    return UndoFolder() + QStringLiteral("op_") + QString::number(step) + QStringLiteral(".dat");
}

void BeginUndoStep(int kind, const QString& caption)
{
    PendingUndo.undoKind = kind;
    PendingUndo.caption = caption;
    PendingUndo.UndoListA.clear();
    PendingUndo.UndoListB.clear();
    PendingUndo.UndoLayers.clear();
    for (std::int32_t slot : LayerDrawOrder)
        if (IsValidLayerSlot(slot) && MapLayers[static_cast<std::size_t>(slot)].LayerVisible)
            PendingUndo.UndoLayers.push_back(slot);
}

bool UndoOperation(MapUndoOp op)
{
    std::vector<undo_struct>& steps = MapData.MapUndoList;
    if (op == MapUndoOp::Push) {
        const int i = static_cast<int>(steps.size());
        if (WriteMapFile(MapUndoFile(i), true) != 1) {
            Dialogs::MessageBox(QStringLiteral("Warning"),
                                QStringLiteral("Could not write the undo snapshot; this change cannot be undone."));
            return false;
        }
        undo_struct step;
        step.caption = PendingUndo.caption;
        step.UndoListA = PendingUndo.UndoListA;
        step.UndoListB = PendingUndo.UndoListB;
        step.UndoLayers = PendingUndo.UndoLayers;
        step.SnapshotOrder = LayerDrawOrder;
        steps.push_back(std::move(step));
        ShowUndoCaption(steps.back().caption);
        return true;
    }
    if (op != MapUndoOp::Undo || steps.empty()) return false;

    const int i = static_cast<int>(steps.size()) - 1;
    const QString file = MapUndoFile(i);
    if (!QFileInfo::exists(file)) {
        Dialogs::MessageBox(QStringLiteral("Warning"),
                            QStringLiteral("The undo snapshot is missing; the map was not changed."));
        return false;
    }
    if (ReadMapFile(2, file) != 1) return false;   // the reader has told why; step and map are kept
    QFile::remove(file);
    // The reader puts the snapshot's layers into slots 0.. in their draw order; they go back into
    // the slots they had when the snapshot was written, so that every slot number held anywhere
    // (windows, panels, the current layer, the older steps) names the same layer as before.
    const std::vector<std::int32_t> written = steps.back().SnapshotOrder;
    RestoreLayerSlots(written);
    const std::vector<std::int32_t> restored = LayerDrawOrder;
    auto restoredSlot = [&](std::int32_t slot) -> std::int32_t {
        for (std::size_t p = 0; p < written.size() && p < restored.size(); ++p)
            if (written[p] == slot) return restored[p];
        return -1;
    };
    for (std::int32_t slot : steps.back().UndoLayers) {
        const std::int32_t now = restoredSlot(slot);
        if (IsValidLayerSlot(now)) MapLayers[static_cast<std::size_t>(now)].LayerVisible = 1;
    }
    if (CurrentLayer >= 0) CurrentLayer = restoredSlot(CurrentLayer);
    steps.pop_back();
    for (undo_struct& older : steps) {
        std::vector<std::int32_t> layers;
        for (std::int32_t slot : older.UndoLayers)
            if (const std::int32_t now = restoredSlot(slot); now >= 0) layers.push_back(now);
        older.UndoLayers = std::move(layers);
        for (std::int32_t& slot : older.SnapshotOrder) slot = restoredSlot(slot);
    }
    ShowUndoCaption(steps.empty() ? QString() : steps.back().caption);
    MapData.MapLoaded = 1;
    // The restored map has only its defined zoom levels: the view's scaled slot is built again
    // for the zoom in use, and the sketch selection no longer names a valid object.
    if (ZoomByLevel != 0) AddScaledZoomLevel(100, BaseZoomLevel);
    else AddScaledZoomLevel(ZoomPercent, -1);
    MapVec.SketchDragHandle = 0;
    MapVec.SelectedSketchObject = -1;
    MapRestoredInWindow();
    return true;
}

void ClearMapUndoSteps()
{
    for (std::size_t i = 0; i < MapData.MapUndoList.size(); ++i) QFile::remove(MapUndoFile(static_cast<int>(i)));
    MapData.MapUndoList.clear();
    ShowUndoCaption(QString());
}

void RemoveUndoSnapshots()
{
    QDir dir(UndoRoot() + OwnFolderName());
    if (!dir.exists()) return;
    for (const QString& name : dir.entryList({QStringLiteral("*.dat")}, QDir::Files)) dir.remove(name);
}

void RemoveOwnUndoFolder()
{
    MapData.MapUndoList.clear();
    QDir(UndoRoot() + OwnFolderName()).removeRecursively();
}

void PrepareUndoFolder(TMainForm*)
{
    MapData.MapUndoList.clear();
    GameData.GameUndoStack.clear();
    RemoveAbandonedFolders();
    const QString folder = UndoRoot() + OwnFolderName() + QLatin1Char('/');
    if (!QDir().mkpath(folder)) {
        Dialogs::MessageBox(QStringLiteral("Warning"), QStringLiteral("Warning. Could not create Undo directory."));
        return;
    }
    RemoveUndoSnapshots();
}
