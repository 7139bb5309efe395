// The words the programs show a user (window captions, boxes, tooltips,
// status lines), as the host tests and the Wine tests both expect them.
// They are written out here, never taken from the programs' own headers, so
// that a test holds a program to the system's words and the two kinds of
// test cannot drift apart.
#pragma once

#include <string>

namespace suite {
namespace texts {

// ---- The configurator (ryxcfg.exe): its panel ----

inline const std::string PANEL_CAPTION = "Quelvar Advanced Touch Screen Configurator";
inline const std::string ABOUT_BOX_CAPTION = "About Quelvar Advanced Touch Screen Configurator";
inline const std::string ABOUT_ENTRY = "&About ryxcfg...";
// The caption of the panel's boxes (a spelling of its own).
inline const std::string PANEL_BOX_CAPTION = "Quelvar Advanced Touchscreen Configurator";
inline const std::string SECOND_INSTANCE =
    "Another instance of the Quelvar Advanced Touchscreen Configurator has been detected. Only one instance may "
    "be open at a time.";
inline const std::string INVALID_OS =
    "Invalid operating system detected.\nOperating system must be either Windows 2000 or Windows XP.";
inline const std::string DUAL_MONITOR_TIP = "Click here to setup the multiple monitor configuration.";
inline const std::string DUAL_MONITOR_TIP_DISABLED =
    "This feature is currently disabled.\nTo enabled it, install a second\nmonitor.";
inline const std::string BEEPER_TIP = "Click here to setup the Quelvar 6150 onboard beeper.";
inline const std::string MONITOR_TIP = "Click here to setup the blocked beam monitor.";
// A program the configurator starts could not be started.
inline const std::string LAUNCH_ERROR = "Error launching process";

// ---- The configurator: the dual-monitor mapping ----

inline const std::string DUAL_DIALOG_CAPTION = "Dual Monitor Mapping Configuration";
inline const std::string NO_SCREENS_CAPTION = "Quelvar Advanced Touch Screen Configuration";
inline const std::string NO_SCREENS = "No touch screens found. Please ensure the proper drivers are installed";
inline const std::string FIRST_NOT_FOUND = "First panel not found";
inline const std::string SECOND_NOT_FOUND = "Second panel not found";
inline const std::string OPEN_KEY_ERROR = "Error changing monitor association - Open Key Error";
inline const std::string RESTART_QUESTION =
    "System must be restarted for changes to take effect.\nWould you like to restart?";
inline const std::string DUAL_APPLY_TIP =
    "Click this button to apply any changes made. NOTE: A reboot will be required.";
inline const std::string MONITOR_LIST_TIP =
    "Select the new monitor association from the list of enumerated monitors below.";
inline const std::string SWAP_TIP =
    "Pressing this button reverses the monitor association of touchscreen 1 with the monitor association of "
    "touchscreen 2 and vise versa.";

// ---- The configurator: the settings dialogs ----

inline const std::string MONITOR_DIALOG_CAPTION = "Infrared Blocked Beam Monitor Configuration";
inline const std::string BEEPER_DIALOG_CAPTION = "Quelvar 6150 Onboard Beeper Configuration";
inline const std::string APPLY_TIP = "Click this button to apply any changes made.";

inline const std::string MONITOR_ENABLE_TIP = "Check this checkbox to enable the Infrared Blocked Beam monitor.";
inline const std::string POLLING_TIP =
    "This setting controls the polling interval of the beam monitor. It is not recommended that this setting be "
    "less than 10 seconds.";
inline const std::string CONTIGUOUS_TIP =
    "This number of contiguous beams which must be blocked before the blocked beam monitor will signal a "
    "blockage.";
inline const std::string LIVE_UPDATE_TIP =
    "Check this checkbox to allow the blocked beam monitor to continuously update the status of the beams during "
    "a failure.";
inline const std::string AUTOMATIC_RESET_TIP =
    "Check this checkbox to allow the blocked beam monitor to clear the failure when the blockage has been "
    "removed.";

inline const std::string BEEPER_ENABLE_TIP =
    "Check this checkbox to enable the 6150 on-board beeper.\r\n"
    "Uncheck this checkbox to disable the 6150 on-board beeper.";
inline const std::string TOUCH_DOWN_TIP =
    "Selecting this option causes the 6150 to beep when your finger initially touches the screen.";
inline const std::string TOUCH_UP_TIP =
    "Selecting this option causes the 6150 to beep when your finger is lifted from the screen.";
inline const std::string TOUCH_DOWN_UP_TIP =
    "Selecting this option causes the 6150 to beep when your finger initially touches the screen and when it is "
    "lifted from the screen.";
inline const std::string FREQUENCY_TIP = "Use this slider to adjust the frequency of the beep.";
inline const std::string DURATION_TIP = "Use this slider to adjust the duration of the beep.";
inline const std::string BEEPCFG_NOT_OPENED = "GT - Error opening Beepcfg.txt.";
inline const std::string FREQUENCY_NOT_READ = "Error reading current frequency setting from Beepcfg.txt";
inline const std::string BEEPCFG_LEFT_AS_IT_IS =
    "Settings that could not be read from Beepcfg.txt and were not changed are left as they are.";

// ---- The launcher (launcher.exe): its status line and boxes ----

inline const std::string STATUS_WINDOW_CAPTION = "Quelvar Advanced Touch Screen Configurator";
inline const std::string STARTING = "Starting the Blocked Beam Monitor - ";
inline const std::string RESTARTING = "Restarting the Blocked Beam Monitor - ";
inline const std::string CONFIGURING = "Configuring the Quelvar 6150 beeper - ";
inline const std::string MONITOR_FOUND = "Instance of Blocked Beam Monitor found.";
inline const std::string MONITOR_STOPPING = "Stopping the Blocked Beam Monitor - ";
inline const std::string MONITOR_STOPPED = "Stopping the Blocked Beam Monitor - [ OK ]";
inline const std::string BEEPER_CONFIGURATOR_STOPPED = "Stopping the Quelvar 6150 beeper configurator - [ OK ]";
inline const std::string NONE_RUNNING = "No active instances found.";
inline const std::string PLEASE_WAIT = "Please Wait...";
inline const std::string MONITOR_MISSING = "The Blocked Beam Monitor feature is not installed.";

// ---- The loader (RyxVa.exe) ----

inline const std::string PROGRESS_CAPTION = "Quelvar 6190-xx2/6150 Optimized Configuration Loader";
// The caption of the box that finds no touch screen (a spelling of its own).
inline const std::string LOADER_BOX_CAPTION = "Quelvar 6190-xx2/Quelvar 6150 Optimized Configuration Loader";
// The caption of the boxes of the default values' writer.
inline const std::string WRITER_CAPTION = "Default Configuration Loader";
inline const std::string LOADER_NO_SCREENS = "No touch screens found.";
inline const std::string NOTHING_WRITTEN = "No default values were written.";
inline const std::string SETUP_NOT_ENDED =
    "RyxSetup.exe could not be ended.\nClose the setup program, then run the loader again.\n";
// The start of the box after the walk, and one of its headings.
inline const std::string REPORT_HEADING = "Not every default value was loaded.\n\n";
inline const std::string NOT_WRITTEN_DENIED = "Not written (the key could not be opened: access denied):\n";
// The end of the loader's last box when it wrote no value.
inline const std::string NO_RESTART_NEEDED =
    "No default values were written, so Windows does not need to be restarted.";

// ---- The monitor (lumwatch.exe) ----

// The main window's caption, which the end of a session is sent to.
inline const std::string MONITOR_TITLE = "LumenWatch";
// The alert's caption.
inline const std::string ALERT_TITLE = "BlockedBeams";

}  // namespace texts
}  // namespace suite
