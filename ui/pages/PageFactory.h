// Builds the page of a slot number (1..14).
#pragma once

#include <memory>

class CInterDialog;
class CWizardPage;

std::unique_ptr<CWizardPage> CreatePage(CInterDialog* host, int number);

// The designed class name of a slot, for the screenshot tool.
const char* PageClassName(int number);

