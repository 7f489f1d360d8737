// Builds the page of a slot number (1..14). Each page's own issue replaces its stand-in here.
#pragma once

#include <memory>

class CInterDialog;
class CWizardPage;

std::unique_ptr<CWizardPage> CreatePage(CInterDialog* host, int number);

// The designed class name of a slot, for stand-ins and the screenshot tool.
const char* PageClassName(int number);

// True while the slot still holds a stand-in page.
bool IsScaffoldPage(int number);
