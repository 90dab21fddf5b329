// The fixed-pitch font of the workbench's editors and tables of figures.
#ifndef VELDOR_WORKBENCH_FIXED_FONT_H_
#define VELDOR_WORKBENCH_FIXED_FONT_H_

#include <QFont>

namespace veldor {

// A fixed-pitch font on every machine the workbench is installed on; the
// size is the system's unless |pixel_size| is above 0.
QFont FixedFont(int pixel_size = 0);

}  // namespace veldor

#endif  // VELDOR_WORKBENCH_FIXED_FONT_H_
