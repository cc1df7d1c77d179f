#pragma once
// The registry stand-in: a small key store in a file of the settings folder ("registry.json").
// Keys are paths under a root ("Software\Microsoft\Windows\HTML Help"); key and value names
// match without regard to case, as the registry's do; the empty value name is the key's default
// value. Each call reads the file afresh and each write saves it, so every holder sees the same.
#include <QString>
#include <optional>
#include <vector>

namespace registry {

enum class Root { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig, DynData };

struct Value {
    QString name;
    QString data;
    bool expand = false; // REG_EXPAND_SZ: environment references (%VAR%) expanded on reading
};

class Store {
public:
    // The store file; by default "registry.json" in the settings folder.
    explicit Store(QString path = defaultPath());
    static QString defaultPath();
    const QString& path() const { return path_; }

    bool keyExists(Root root, const QString& key) const;
    std::vector<Value> values(Root root, const QString& key) const;
    // The value as stored (name as stored, expandable data expanded).
    std::optional<Value> value(Root root, const QString& key, const QString& name) const;

    // Writes return false when the store file cannot be written, or is there but cannot be read (it is
    // then left as it is).
    bool createKey(Root root, const QString& key);
    bool setValue(Root root, const QString& key, const QString& name, const QString& data,
                  bool expand = false);
    bool deleteValue(Root root, const QString& key, const QString& name);

private:
    QString path_;
};

// %NAME% references replaced by the environment's values (unknown names stay as written).
QString expandEnvironment(const QString& text);

} // namespace registry
