// The platform's own additions to winbase.h (included by it): the entry point
// look-up by a Unicode name, and WinMain, which on the platform takes the
// command line as Unicode text.
#pragma once

// lpProcName: the exported name, or an ordinal in its low word.
FARPROC WINAPI GetProcAddressW(HMODULE hModule, LPCWSTR lpProcName);

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow);
