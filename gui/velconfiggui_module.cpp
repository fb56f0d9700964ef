// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Load-time registration of the GUI library lives in the units that need it:
// velconfiggroupguihooks.cpp installs the colour and font conversions into
// the core library, velconfigguitranslations.cpp registers the startup
// routine that installs the translation catalogue.
namespace VelConfigGuiPrivate {
int moduleAnchor = 0;
}
