#pragma once

// The screens that want the app backdrop's clip to be heard. The backdrop
// plays its clip at half volume exactly while some screen asks for it.

#include <QObject>
#include <QQmlEngine>
#include <QSet>

namespace quorvinel {

class BackdropSoundRegistry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)

public:
    static BackdropSoundRegistry& instance();
    // QML gets the process object, owned by C++.
    static BackdropSoundRegistry* create(QQmlEngine*, QJSEngine*);

    // Adds or removes `owner`; enabledChanged only when the answer changes.
    // An owner that is destroyed leaves by itself.
    void setOwner(const QObject* owner, bool wanted);
    bool enabled() const { return !owners_.isEmpty(); }
    bool hasOwner(const QObject* owner) const { return owners_.contains(owner); }
    void resetForTesting();

signals:
    void enabledChanged();

private:
    BackdropSoundRegistry() = default;
    QSet<const QObject*> owners_;
    QHash<const QObject*, QMetaObject::Connection> watches_;
};

inline void setBackdropSoundOwner(const QObject* owner, bool wanted) {
    BackdropSoundRegistry::instance().setOwner(owner, wanted);
}
inline bool backdropSoundEnabled() { return BackdropSoundRegistry::instance().enabled(); }

}  // namespace quorvinel
