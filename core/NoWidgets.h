#pragma once

// Included ahead of every core file. It marks the widgets module's global
// header as already seen without defining its export macro, so any widgets
// header that slips into the core stops the build.
#define QTWIDGETSGLOBAL_H
