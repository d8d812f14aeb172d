#pragma once

class UserDefaults;

// Stand-in until the real appearance setting is merged.
enum class AppearanceMode { System, Light, Dark };

AppearanceMode appearanceMode(const UserDefaults& defaults);
