#pragma once

#include <QString>

/// The cause an errno value names, in the interface language: for the causes
/// a user's file meets most (no space, quota, permission, read-only file
/// system, ...) the program's own text, in Russian too; the C library's text
/// for the rest.
QString SystemErrorText(int error);
