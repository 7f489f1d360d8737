#!/usr/bin/env python3
"""Generate res/lang/EN.ini, the English language table of the wizard.

The table is kept here as a list of (key, text) pairs so it can be edited
as UTF-8 and regenerated.  The output file is UTF-16 little-endian with a
byte-order mark, every line ends in CR LF, the first line is "[language]"
and every further line is "key=text".

Texts may contain "@@" (replaced by the recorder model at run time),
"{0}" .. "{3}" (call arguments) and "<br>" ... "</br>" pairs (emphasised
passage in the multi-line text control).

Usage: python3 tools/make_en_table.py [output-path]
"""

import sys
from pathlib import Path

ENTRIES = [
    # Generic texts
    ("Searching device", "Searching for devices…"),
    ("No device found!", "No device found."),
    ("START", "START"),
    ("Restart", "Restart"),
    # Keys are matched without regard to case and the first match wins, so
    # "NEXT" must carry the same text as "Next".
    ("NEXT", "Next"),
    ("Next", "Next"),
    ("Back", "BACK"),
    ("RESET", "RESET"),
    ("Rescan", "Rescan"),
    ("E-mail", "E-mail:"),
    ("Password", "Password:"),
    ("New Password", "New Password:"),
    ("Confirm Password", "Confirm Password:"),
    ("Confirm New Password", "Confirm New Password:"),
    ("Retype Password", "Retype Password:"),
    ("Apply", "Apply"),
    ("CANCEL", "CANCEL"),
    ("OK", "OK"),
    ("SKIP", "SKIP"),
    ("RETRY", "RETRY"),
    ("APP_TradeMark", "Quenor and myquenor are trademarks of Quenor. All other trademarks are the property of their respective owners."),
    ("footer_01", "Copyright © Quenor. All rights reserved."),
    ("footer_02", "Quenor Setup Wizard"),
    ("footer_04", "Support"),
    ("footer_05", "Privacy Policy"),
    ("footer_06", "Terms of Use"),
    ("Error", "Error"),
    ("Close", "Close"),
    ("Check Network Failed!", "Check network Failed!"),
    ("IP Address", "IP Address"),
    ("Mac Address", "MAC Address"),
    ("APP_NO", "V 2.01.00"),
    ("about_01", "About @@ Setup Wizard"),
    ("about_02", "Version 2.01.00. Copyright © Quenor. All rights reserved."),

    # Home and requirements pages
    ("home_01", "Welcome to the Quenor NVR (@@) Setup Wizard. This wizard will guide you through the setup of your Quenor NVR."),
    ("home_06", "Note:"),
    ("home_03", "NOTE: Confirm that cameras have been installed on the network before starting the @@ Setup Wizard."),
    ("home_02", "Select a language"),
    ("intro_01", "Connect your device"),
    ("home_04", "Requirements"),
    ("intro_000", "Hardware setup"),
    ("home_05", "You will need a router with one free Ethernet port, and up to two hard drives to continue the installation process."),

    # Hardware set-up pages and troubleshooting pop-ups
    ("Install_Text0_330X", "Consult the user manual for instructions on how to mount the hard drive in the drive bay of your KVR-330X."),
    ("intro_02", "Connect the power adapter to your NVR and plug in to a power outlet. Some products may also require you to turn on the device by pressing the power button."),
    ("intro_02_660X", "Connect the power adapter to your KVR-660X and plug it in to a power outlet."),
    ("intro_001", "Consult the user manual for instructions on how to mount your hard drive in the drive bay."),
    ("intro_03", "Use the Ethernet cable to connect your @@ to your router's LAN port."),
    ("intro_04", "After the power LED on the @@ turns on, click Next ."),
    ("intro_04_660X", "When the LED on the KVR-660X turns blue, click Next."),
    ("intro_05", "What should I do if the LED doesn’t turn on?"),
    ("intro_05_660X", "What should I do if the LED on the KVR-660X stays red?"),
    ("intro_06", "Try the following steps:"),
    ("intro_07", "Make sure the Ethernet cable connecting your @@ to your router is properly connected."),
    ("intro_08", "Restart your @@ by unplugging the power cable from the device and plugging it back in again."),
    ("intro_09", "If the LED is off, reset the @@ to factory default settings."),
    ("intro_09_660X", "If the LED stays red, reset the KVR-660X to factory default settings."),
    ("intro_10", "How to reset your @@."),
    ("intro_11", "Reset your NVR"),
    ("intro_12", "Use a paperclip to press and hold the reset button for 10 seconds."),
    ("intro_12_01", "After resetting your NVR, tap RESET to continue."),
    ("intro_14", "Please make sure you are connected to the Internet. You will not be able to use the myquenor service without it."),
    ("hddformat_04", "Important Alert"),

    # Recorder selection page
    ("nvrsearch_07", "Please make sure the Ethernet cable is connected to your @@ and router's LAN port."),
    ("nvrsearch_01", "Select your NVR device"),
    ("nvrsearch_02", "Select your NVR from the list, then click <br>\"Next\".</br> If you have multiple NVRs, you can identify them by the MAC ID printed on the label on the bottom of the device."),
    ("nvrsearch_03", "Make sure your NVR is connected to the same network as this computer, then click Rescan."),
    ("nvrsearch_06", "Cannot find your NVR"),
    ("nvrsearch_04", "The MAC Address is on the back of your NVR."),

    # Recorder password page
    ("nvrpwd_01", "Secure your NVR"),
    ("nvrpwd_02", "Create and confirm a password for your device."),
    ("nvrpwd_07", "you enter incorrect password."),
    ("nvrpwd_08", "Please enter a password for your device."),
    ("nvrpwd_09", "Must be 6-31 characters, must contain at least 2 letters, case-sensitive, no spaces"),
    ("nvrpwd_04", "Must be 6-31 characters, must contain at least 2 letters, case-sensitive, no spaces."),
    ("nvrpwd_05", "Incorrect password. Please try again."),
    ("nvrpwd_03", "The passwords doesn't match. Please try again."),
    ("quenor_10", "I have read and agree to the"),
    ("Admin", "Admin:"),

    # Time zone page
    ("SetupTimeZone_title", "Set time zone"),
    ("SetupTimeZone_01", "Time zone:"),
    ("SetupTimeZone_text2", "Select the time zone where your NVR is installed, then click Next."),
    ("SetupTimeZone_error", "Please choose a time zone for your NVR."),

    # Disk and RAID pages
    ("hddraid_01", "RAID Settings"),
    ("hddformat_01", "Hard drive status"),
    ("hddformat_02", "Install up to two hard drives in the drive bays of your NVR."),
    ("hddraid_02", "A green checkmark will appear when a hard drive is successfully mounted on a port."),
    ("hddraid_03", "Select the RAID type for the hard drives."),
    ("hddraid_RAID0", "RAID 0: Data will be distributed evenly accross both disks."),
    ("hddraid_RAID1", "RAID 1: Data will be saved to one disk, and a backup copy created on the other disk."),
    ("hddraid_JBOD", "Data will be stored across both hard drives, but not in a RAID configuration"),
    ("hddraid_opt1", "Standard"),
    ("hddraid_opt3", "RAID 0 (striping)"),
    ("hddraid_opt4", "RAID 1 (mirroring)"),
    ("hddraid_opt2", "JBOD"),
    ("HD1", "HD1"),
    ("hddformat_10", "Then, tap <br>\"Next\"</br> to format all of the hard drives"),
    ("hddformat_13", "Important: Formatting will permanently erase all data on the mounted hard drive(s). Please do not unplug the hard drive(s) without performing the correct eject procedure."),
    ("hddformat_11", "Important"),
    ("hddformat_05", "Formatting will permanently erase all data on your hard drive(s). This may take 2 or more hours to complete, depending the capacity of your drive(s)."),
    ("hddformat_05_660X", "Formatting will permanently erase all data on the hard drive(s) of your KVR-660X. This may take 2 or more hours to complete, depending on the capacity of your drive(s)."),
    ("hddformat_06", "No Hard Drive Found"),
    ("hddformat_07", "Your hard drive cannot be found. Please make sure your hard drive is properly connected to the NVR."),
    ("hddformat_08", "Checking hard drive(s)..."),
    ("hddformat_14", "Formatting hard drive(s)…"),

    # Camera pages
    ("camsearch_01", "Add your camera(s)"),
    ("camsearch_02", "The setup wizard can automatically detect compatible Quenor cameras on the network. To add a camera, check the box and set up or enter the password when prompted. After the password has been entered, tap the icon to see a live preview of the camera's video."),
    ("camsearch_03", "How to install your network camera"),
    ("Model Name", "Model Name"),
    ("camsearch_07", "How to install your network camera"),
    ("camsearch_04", "Please connect the Ethernet cable from your network camera to your router."),
    ("camsearch_05", "Please enter the password for the camera [Camera Name]:"),
    ("camsearch_06", "Please create a password for the camera [Camera Name]:"),

    # Cloud service page
    ("quenor_01", "myquenor Service"),
    ("quenor_05", "Sign up for a myquenor account and access your NVR remotely from wherever you are. View live video of connected cameras or access recorded video clips using an Internet-connected PC, smartphone, or tablet."),
    ("quenor_06", "Please choose one of the following options:"),
    ("quenor_02", "I already have a myquenor account."),
    ("quenor_03", "I want to sign up for a new account."),
    ("quenor_04", "I don't want to use the myquenor service. (You will not be able to access your NVR remotely if you choose this option)."),
    ("quenor_11", "Terms and Conditions"),
    ("SetupMyquenor Signin Info", "Enter the e-mail address and password of your myquenor account to add this NVR to it."),
    ("SetupMyquenor sign up Info", "Enter your details below to create a myquenor account. Your NVR will be added to the new account."),

    # Summary page
    ("Summary_01", "Summary"),
    ("Summary_02", "Your NVR now is ready to go! Please remember the following information for future reference and click <br>\"GO TO NVR\"</br> to log in to the NVR for further configuration or click <br>\"FINISH\"</br> to close the setup utility."),
    ("Summary_02_01", "When you click <br>\"FINISH\"</br>, a shortcut to your NVR will be placed on your desktop."),
    ("Summary_03", "GO TO NVR"),
    ("Summary_04", "FINISH"),

    # Licence terms.  Shown as: eula_01 title; eula_02..eula_04 preamble
    # paragraphs; then pairs (odd key = bold section title, even key = its
    # paragraph), the title running straight on into the paragraph, so each
    # title ends in a blank.
    ("eula_01", "End User License Agreement"),
    ("eula_02", "IMPORTANT: Please read this agreement carefully before you use the Quenor Setup Wizard or the myquenor service. It explains what you may and may not do with the software and the service."),
    ("eula_03", "This agreement is made between you, the person or organization installing the product, and Quenor, the maker of this setup wizard, of the NVR it configures and of the myquenor cloud service."),
    ("eula_04", "By ticking the box next to \"Terms and Conditions\" and continuing, you confirm that you have read and accept this agreement. If you do not accept it, choose not to use the myquenor service or close the wizard."),
    ("eula_05", "1. License grant. "),
    ("eula_06", "Quenor grants you a personal, non-exclusive, non-transferable license to install and use this setup wizard on your own computers, only to set up and manage Quenor recorders and cameras that you own or are authorized to administer. The software is licensed, not sold; Quenor keeps all rights that are not expressly granted to you."),
    ("eula_07", "2. Restrictions. "),
    ("eula_08", "You may not sell, rent, lend or sublicense the software, copy it except for a backup, or modify, reverse engineer, decompile or disassemble it, except where the law expressly allows this. You may not use the software or the service to access devices or accounts without permission, or for any unlawful purpose."),
    ("eula_09", "3. The myquenor service. "),
    ("eula_10", "myquenor lets you reach your NVR remotely over the Internet. You need a myquenor account and a working Internet connection to use it. You are responsible for keeping your account password and your NVR password secret and for all activity under your account. Quenor may change, suspend or discontinue features of the service and does not guarantee that it is available at all times."),
    ("eula_11", "4. Privacy and your data. "),
    ("eula_12", "To register your NVR, the wizard sends your e-mail address, your name if you enter it, your account password and details that identify your NVR, such as its device number, to the myquenor service. Quenor uses this information only to provide and protect the service and handles it according to its privacy policy. The wizard itself does not upload any video from your cameras."),
    ("eula_13", "5. Updates. "),
    ("eula_14", "Quenor may provide updates to the wizard, the NVR software or the service to fix problems, improve security or add features. Some updates may be needed to keep using the myquenor service. This agreement applies to every update unless the update comes with terms of its own."),
    ("eula_15", "6. Disclaimer of warranty. "),
    ("eula_16", "The software and the service are provided \"as is\" and \"as available\". As far as the law allows, Quenor gives no warranty of any kind, express or implied, including warranties of merchantability, fitness for a particular purpose and non-infringement, and does not promise that the software or the service will be free of errors or interruptions. Your statutory rights as a consumer are not affected."),
    ("eula_17", "7. Limitation of liability. "),
    ("eula_18", "As far as the law allows, Quenor is not liable for any indirect, incidental, special or consequential damage, or for any loss of data, recordings, profits or business, that results from using or being unable to use the software or the service. Formatting a hard drive erases all data on it: back up anything you want to keep before you begin."),
    ("eula_19", "8. Termination, governing law and contact. "),
    ("eula_20", "This agreement remains in force until it is ended. You may end it at any time by removing the software and closing your myquenor account; Quenor may end it if you break its terms. The agreement is governed by the laws of the country in which you acquired the product, unless mandatory law provides otherwise. If you have any questions about it, please contact Quenor customer support."),

    # Remaining generic texts and footers
    ("No camera found!", "No camera found"),
    ("footer_03", "Need help? See the user manual that came with your NVR."),
    ("footer_07", "Contact Us"),
    ("footer_08", "User Manual"),
    ("footer_09", "Frequently Asked Questions"),
    ("footer_10", "Product Registration"),
    ("footer_11", "Warranty Information"),
    ("footer_12", "Visit the Quenor website"),
    ("Waiting", "Please wait…"),
]

EXPECTED_COUNT = 155


def check(entries):
    """Reject entries that would break the table format."""
    seen = {}
    for key, text in entries:
        if not key or key != key.strip() or "=" in key:
            raise ValueError(f"bad key {key!r}")
        if key in seen:
            raise ValueError(f"duplicate key {key!r}")
        # Keys that differ only in letter case are read as one key.
        for other, other_text in seen.items():
            if other.lower() == key.lower() and other_text != text:
                raise ValueError(f"{key!r} and {other!r} differ in text")
        seen[key] = text
        if text != text.lstrip():
            raise ValueError(f"text of {key!r} starts with a blank")
        if "\r" in text or "\n" in text:
            raise ValueError(f"text of {key!r} contains a line break")
        if text.count("<br>") != text.count("</br>"):
            raise ValueError(f"unpaired <br> in {key!r}")
    if len(entries) != EXPECTED_COUNT:
        raise ValueError(f"{len(entries)} entries, expected {EXPECTED_COUNT}")


def render(entries):
    lines = ["[language]"] + [f"{key}={text}" for key, text in entries]
    return b"\xff\xfe" + "".join(line + "\r\n" for line in lines).encode("utf-16-le")


def main(argv):
    root = Path(__file__).resolve().parent.parent
    out = Path(argv[1]) if len(argv) > 1 else root / "res" / "lang" / "EN.ini"
    check(ENTRIES)
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(render(ENTRIES))
    print(f"wrote {out} ({len(ENTRIES)} entries)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
