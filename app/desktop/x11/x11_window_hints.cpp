#include "desktop/x11/x11_window_hints.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace quorvinel::x11 {
namespace {

xcb_connection_t* connection() {
    auto* native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return native ? native->connection() : nullptr;
}

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb_intern_atom_reply(c, cookie, nullptr));
    return reply ? reply->atom : XCB_ATOM_NONE;
}

std::vector<xcb_atom_t> readAtoms(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, window, property, XCB_ATOM_ATOM, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(c, cookie, nullptr));
    std::vector<xcb_atom_t> atoms;
    if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32) return atoms;
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    atoms.assign(values, values + count);
    return atoms;
}

xcb_window_t rootOf(xcb_connection_t* c) {
    const xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem ? it.data->root : XCB_WINDOW_NONE;
}

// The windows watched for being covered, by their X ids.
class VisibilityFilter : public QAbstractNativeEventFilter {
public:
    struct Watch {
        xcb_window_t id;
        std::function<void(bool)> onChange;
    };

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_VISIBILITY_NOTIFY) {
            const auto* visibility = reinterpret_cast<const xcb_visibility_notify_event_t*>(event);
            tell(visibility->window, visibility->state == XCB_VISIBILITY_FULLY_OBSCURED);
        } else if (kind == XCB_EXPOSE) {
            tell(reinterpret_cast<const xcb_expose_event_t*>(event)->window, false);
        } else if (kind == XCB_MAP_NOTIFY) {
            // Qt sets the window's event mask anew when its flags change: ask
            // again whenever it is mapped.
            const xcb_window_t id = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window;
            for (const Watch& watch : watched) {
                if (watch.id == id) selectVisibility(id);
            }
        }
        return false;  // Qt handles every event as before
    }

    void tell(xcb_window_t id, bool obscured) {
        for (const Watch& watch : watched) {
            if (watch.id == id && watch.onChange) watch.onChange(obscured);
        }
    }

    static void selectVisibility(xcb_window_t id) {
        xcb_connection_t* c = connection();
        if (!c) return;
        // Qt selects its own events on the window: ours are added to them.
        const xcb_get_window_attributes_cookie_t cookie = xcb_get_window_attributes(c, id);
        std::unique_ptr<xcb_get_window_attributes_reply_t, FreeReply> reply(
            xcb_get_window_attributes_reply(c, cookie, nullptr));
        if (!reply || (reply->your_event_mask & XCB_EVENT_MASK_VISIBILITY_CHANGE)) return;
        const uint32_t mask = reply->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
        xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
    }

    std::vector<Watch> watched;
};

}  // namespace

void watchObscured(QWindow* window, std::function<void(bool obscured)> onChange) {
    xcb_connection_t* c = connection();
    if (!c || !window || !onChange) return;
    static VisibilityFilter* const filter = [] {
        auto* made = new VisibilityFilter;
        qGuiApp->installNativeEventFilter(made);
        return made;
    }();
    const auto id = static_cast<xcb_window_t>(window->winId());
    VisibilityFilter::selectVisibility(id);
    filter->watched.push_back({id, std::move(onChange)});
}

bool isX11() { return connection() != nullptr; }

void setNetWmState(QWindow* window, const char* atomName, bool on) {
    xcb_connection_t* c = connection();
    if (!c || !window) return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = internAtom(c, "_NET_WM_STATE");
    const xcb_atom_t atom = internAtom(c, atomName);
    if (state == XCB_ATOM_NONE || atom == XCB_ATOM_NONE) return;
    if (window->isVisible()) {
        // A mapped window's state belongs to the window manager: ask it.
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof(event));
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = state;
        event.data.data32[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD / _REMOVE
        event.data.data32[1] = atom;
        event.data.data32[3] = 1;  // a normal application
        xcb_send_event(c, 0, rootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    } else {
        std::vector<xcb_atom_t> atoms = readAtoms(c, id, state);
        std::erase(atoms, atom);
        if (on) atoms.push_back(atom);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()), atoms.data());
    }
    xcb_flush(c);
}

void askWindowStates(QWindow* window) {
    if (!window) return;
    const Qt::WindowStates states = window->windowStates();
    if (states & Qt::WindowFullScreen) {
        setNetWmState(window, "_NET_WM_STATE_FULLSCREEN", true);
    } else if (states & Qt::WindowMaximized) {
        setNetWmState(window, "_NET_WM_STATE_MAXIMIZED_VERT", true);
        setNetWmState(window, "_NET_WM_STATE_MAXIMIZED_HORZ", true);
    }
}

QStringList netWmState(QWindow* window) {
    QStringList names;
    xcb_connection_t* c = connection();
    if (!c || !window) return names;
    const auto id = static_cast<xcb_window_t>(window->winId());
    for (const xcb_atom_t atom : readAtoms(c, id, internAtom(c, "_NET_WM_STATE"))) {
        const xcb_get_atom_name_cookie_t cookie = xcb_get_atom_name(c, atom);
        std::unique_ptr<xcb_get_atom_name_reply_t, FreeReply> reply(xcb_get_atom_name_reply(c, cookie, nullptr));
        if (reply) names << QString::fromLatin1(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
    }
    return names;
}

void setThemeVariant(QWindow* window, bool dark) {
    xcb_connection_t* c = connection();
    if (!c || !window) return;
    const xcb_atom_t property = internAtom(c, "_GTK_THEME_VARIANT");
    const xcb_atom_t utf8 = internAtom(c, "UTF8_STRING");
    if (property == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE) return;
    const char* value = dark ? "dark" : "light";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), property, utf8, 8,
                        uint32_t(std::strlen(value)), value);
    xcb_flush(c);
}

std::optional<bool> pointerButtonDown() {
    xcb_connection_t* c = connection();
    if (!c) return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return std::nullopt;
    std::unique_ptr<xcb_query_pointer_reply_t, FreeReply> reply(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr));
    if (!reply) return std::nullopt;
    constexpr uint16_t buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
    return (reply->mask & buttons) != 0;
}

}  // namespace quorvinel::x11
