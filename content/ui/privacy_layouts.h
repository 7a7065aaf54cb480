#pragma once
// The privacy screens: the consent and health advice of the boot screen, the consent scene
// "KPrivacyPolicy", the policy details prefab "Prefabs/DPrivacyPolicy" and the
// operation-event prefab "Prefabs/KOperate" with the lucky-bag event templates.
namespace content::shell {

// The boot screen's canvas with KPP, its consent view and its health advice.
void BuildBootPrivacyScreen();
// The scene and the prefabs above; needs the shell's pictures.
void RegisterPrivacyScreens();

}  // namespace content::shell
