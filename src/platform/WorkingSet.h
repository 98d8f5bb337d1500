#pragma once

// The three working sets of the main window; none before the main window has loaded.
enum class WorkingSet { None, Browse, Edit, Query };
