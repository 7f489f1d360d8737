// The subcommands of skarvel-cli. Each takes the arguments after its name and returns the
// process exit code.
#pragma once

int CliDiscover(int argc, char** argv);
int CliVerify(int argc, char** argv);
int CliSetPassword(int argc, char** argv);
int CliGet(int argc, char** argv);
int CliTimeZone(int argc, char** argv);
int CliDisks(int argc, char** argv);
int CliFormat(int argc, char** argv);
int CliPortal(int argc, char** argv);
int CliCloud(int argc, char** argv);
int CliCameras(int argc, char** argv);
int CliCameraCheck(int argc, char** argv);
int CliCameraPassword(int argc, char** argv);
int CliSnapshot(int argc, char** argv);
int CliSetup(int argc, char** argv);
