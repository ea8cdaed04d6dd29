#pragma once
// What hgcnote tells the user: how to start the graphics edition from floppy disks or from a
// fixed disk. Six texts written one after another; each line ends with the host's line end and
// a blank line is one more line end.

#include <array>
#include <string_view>

namespace terno::notice {

inline constexpr std::array<std::string_view, 6> kNoticeTexts = {
    "To run TERNO TIC TAC TOE with a Hercules Graphics Card:\n\n\n",
    "Floppy based system:\n",
    "Place your DOS disk in drive A and the TERNO TIC TAC TOE\ndisk in drive B.\n\n",
    "type B: <return>\ntype GTERNO <return>\n\n\n",
    "Fixed Disk system:\ntype GTERNO <return>\n\n\n",
    "Press any key when ready.\n\n",
};

}  // namespace terno::notice
