/*
 * Builds the border hints of a fixed window and, where the build has xcb and Qt runs on X11,
 * writes them as properties of the native window. TellFixedBorder leads: it takes Qt's own
 * connection, stores the Motif hints, then asks the root window which window manager runs and adds
 * a window type if it is Openbox. Each query waits for its reply, and a failed one yields zero or
 * an empty text, so the step that needed it is skipped.
 */
#include "devices/common/WindowManagerHints.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#ifdef FERRULE_X11_HINTS // set by the build when it links libxcb
#include <xcb/xcb.h>
#endif

namespace ferrule {

MotifHints FixedBorderHints(TitleButtons buttons) {
    MotifHints h;
    // The flags name the fields that count: without them a window manager ignores functions and
    // decorations.
    h.flags = MotifHints::kFunctions | MotifHints::kDecorations;
    h.functions = MotifHints::kMove;
    h.decorations = MotifHints::kBorder | MotifHints::kTitle;
    // CloseOnly gives functions 4 + 32 = 36 and decorations 2 + 8 + 16 = 26; None stays at 4 and
    // 10.
    if (buttons == TitleButtons::CloseOnly) {
        h.functions |= MotifHints::kClose;
        h.decorations |= MotifHints::kMenu;
    }
    return h;
}

#ifdef FERRULE_X11_HINTS

namespace {

// The caller owns an xcb reply and must release it with free, not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// The 0 after the connection makes the server create a name it does not know yet, so XCB_ATOM_NONE
// comes back only when the request fails.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A window property of 32-bit values (atoms or windows), its first value; 0 when there is none.
uint32_t FirstValue(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1), nullptr));
    // Format 32 and four bytes are needed before the value may be read as a uint32_t; an absent
    // property has format 0.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return 0;
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

std::string TextProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    // The length counts 32-bit units, so at most 256 bytes are read and a longer text is cut.
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 64), nullptr));
    if (!reply || reply->format != 8) return {};
    return {static_cast<const char*>(xcb_get_property_value(reply.get())),
            static_cast<size_t>(xcb_get_property_value_length(reply.get()))};
}

xcb_window_t RootOf(xcb_connection_t* c, xcb_window_t window) {
    const ReplyPtr<xcb_query_tree_reply_t> reply(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    return reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
}

// The running window manager names itself on the window that the root's _NET_SUPPORTING_WM_CHECK names.
bool WindowManagerIsOpenbox(xcb_connection_t* c, xcb_window_t window) {
    const xcb_window_t root = RootOf(c, window);
    if (root == XCB_WINDOW_NONE) return false;
    const xcb_window_t check = FirstValue(c, root, Atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check == XCB_WINDOW_NONE) return false;
    return TextProperty(c, check, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING")) == "Openbox";
}

void SetAtoms(xcb_connection_t* c, xcb_window_t window, const char* property, xcb_atom_t type, const uint32_t* values,
              uint32_t count) {
    const xcb_atom_t atom = Atom(c, property);
    if (atom != XCB_ATOM_NONE) xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom, type, 32, count, values);
}

} // namespace

void TellFixedBorder(QWidget* window, TitleButtons buttons) {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) return;
    xcb_connection_t* c = x11->connection();
    // winId creates the native window if the widget has none yet.
    const auto native = static_cast<xcb_window_t>(window->winId());
    const MotifHints h = FixedBorderHints(buttons);
    // The last two of the five values stay 0, as no flag announces them.
    const uint32_t motif[5] = {h.flags, h.functions, h.decorations, 0, 0};
    const xcb_atom_t motifAtom = Atom(c, "_MOTIF_WM_HINTS");
    SetAtoms(c, native, "_MOTIF_WM_HINTS", motifAtom, motif, 5);
    if (WindowManagerIsOpenbox(c, native)) {
        const uint32_t type[1] = {Atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR")};
        SetAtoms(c, native, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, type, 1);
    }
    // xcb buffers requests that have no reply; the flush sends them now, before the window is
    // mapped.
    xcb_flush(c);
}

#else

void TellFixedBorder(QWidget*, TitleButtons) {}

#endif

} // namespace ferrule
