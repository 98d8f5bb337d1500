#pragma once

// The three working sets of the main window.
enum class WorkingSet { Browse, Edit, Query };
