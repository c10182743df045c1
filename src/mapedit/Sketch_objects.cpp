#include "mapedit/Sketch_objects.h"

#include "core/Layer_store.h"

namespace {

const layer_struct* ObjectsLayer(int layer)
{
    if (!IsValidLayerSlot(layer)) return nullptr;
    const layer_struct& l = MapLayers[static_cast<std::size_t>(layer)];
    return l.LayerType == LayerObjects ? &l : nullptr;
}

}  // namespace

int GetObjectLayerZoomLevel(int layer)
{
    const layer_struct* l = ObjectsLayer(layer);
    if (!l || l->LayerObjects.empty()) return -1;
    return l->LayerObjects.front().VecZoomLevel;
}

int GetSketchObjectKind(int layer, int object)
{
    const layer_struct* l = ObjectsLayer(layer);
    if (!l || object < 0 || static_cast<std::size_t>(object) >= l->LayerObjects.size()) return -1;
    return l->LayerObjects[static_cast<std::size_t>(object)].VecKind;
}

QStringList SketchObjectListRows(int layer, std::vector<std::int32_t>& objects)
{
    objects.clear();
    QStringList rows;
    const layer_struct* l = ObjectsLayer(layer);
    if (!l) return rows;
    for (int i = static_cast<int>(l->LayerObjects.size()) - 1; i >= 0; --i) {
        const vectortype_struct& o = l->LayerObjects[static_cast<std::size_t>(i)];
        if (o.VecKind < 0) continue;
        QString row;
        switch (o.VecKind) {
        case SketchLine: row = QStringLiteral("Line "); break;
        case SketchRectangle: row = QStringLiteral("Rectangle "); break;
        case SketchEllipse: row = QStringLiteral("Ellipse "); break;
        case SketchText: row = o.Text; break;
        default: break;
        }
        if (!o.VecLeft.empty() && !o.VecTop.empty())
            row += QStringLiteral(" (") + QString::number(o.VecLeft[0]) + QLatin1Char(',') +
                   QString::number(o.VecTop[0]) + QLatin1Char(')');
        if (o.VecKind == SketchLine && !o.VecRight.empty() && !o.VecBottom.empty())
            row += QStringLiteral(" - (") + QString::number(o.VecRight[0]) + QLatin1Char(',') +
                   QString::number(o.VecBottom[0]) + QLatin1Char(')');
        rows.push_back(row);
        objects.push_back(i);
    }
    return rows;
}
