#pragma once

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <optional>

// The profile, the settings store and the runtime directory in temporary
// directories of their own for the whole run: no test touches the user's files.
// Create it before anything reads a setting.
class TemporaryProfile {
public:
    TemporaryProfile() {
        for (const char* name : {"HOME", "USERPROFILE", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            qputenv(name, m_home.path().toLocal8Bit());
        }
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    }
    bool IsValid() const { return m_home.isValid() && m_runtime.isValid(); }
    QString Path(const QString& name) const { return m_home.filePath(name); }
    QString RuntimePath() const { return m_runtime.path(); }

    static void ClearSettings() {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zelmo"));
        settings.clear();
        settings.sync();
    }
    // Settings, saved and custom colours gone.
    void Clear() const {
        ClearSettings();
        QFile::remove(Path(QStringLiteral("SavedColors.ini")));
        QFile::remove(Path(QStringLiteral("CustomColors.ini")));
    }

private:
    QTemporaryDir m_home;
    QTemporaryDir m_runtime;
};

// The file's bytes, or nothing when it cannot be read.
inline std::optional<QByteArray> ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}
