/*
 * Lets a test change environment variables and have them undone. Each set or unset first records
 * the variable's prior state, and the destructor writes every recorded state back, unsetting names
 * that had no value before. Copying is deleted so the restore runs only once.
 */
#pragma once

#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

// Sets environment variables for one test and puts the old values back after.
class EnvGuard {
public:
    EnvGuard() = default;
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;
    ~EnvGuard() {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                qputenv(name.constData(), *value);
            } else {
                qunsetenv(name.constData());
            }
        }
    }
    void set(const char* name, const QString& value) {
        remember(name);
        qputenv(name, value.toLocal8Bit());
    }
    void unset(const char* name) {
        remember(name);
        qunsetenv(name);
    }

private:
    void remember(const char* name) {
        // Only the first touch of a name is recorded, so after several set calls the destructor
        // still restores the value from before the guard, not an intermediate one.
        if (m_saved.count(name) == 0) {
            m_saved[name] = qEnvironmentVariableIsSet(name)
                                ? std::optional<QByteArray>(qgetenv(name))
                                : std::nullopt;
        }
    }
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};
