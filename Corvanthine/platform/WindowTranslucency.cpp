/*
 * Reports whether translucent windows are composited: other platforms count as yes, and on xcb the
 * answer is whether screen 0's compositing-manager selection has an owner.
 */
#include "platform/WindowTranslucency.h"

#include "platform/x11/X11Session.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>

namespace WindowTranslucency {

bool isAvailable() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    xcb_connection_t* connection = X11Session::liveConnection();
    if (!connection)
        return false;
    // A compositing manager owns the selection _NET_WM_CM_S<screen> (EWMH).
    const QByteArray name = QByteArrayLiteral("_NET_WM_CM_S0");
    // With only_if_exists set the atom is never created; NONE means no client has interned it, so
    // no manager can hold it.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, quint16(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    // xcb replies are allocated with malloc and freed with free.
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
}

} // namespace WindowTranslucency
