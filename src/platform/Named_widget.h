// Gives a new control its component name (objectName) and hands it back, for forms laid out in
// code: Named(new QLabel(text, this), "lblCurTrn").
#pragma once

#include <QLatin1String>

template <class W>
W* Named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}
