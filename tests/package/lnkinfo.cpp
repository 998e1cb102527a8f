// lnkinfo: what a shell link holds (its target, arguments and working folder), read through the
// shell's own link object, for the installer's tests: lnkinfo FILE.lnk...
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <cstdio>

static bool PrintLink(IShellLinkA* link, const char* name) {
  IPersistFile* file = nullptr;
  if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) return false;
  wchar_t wide[MAX_PATH];
  bool ok = MultiByteToWideChar(CP_ACP, 0, name, -1, wide, MAX_PATH) != 0 && SUCCEEDED(file->Load(wide, STGM_READ));
  file->Release();
  char target[MAX_PATH] = "", arguments[1024] = "", folder[MAX_PATH] = "";
  ok = ok && SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
       SUCCEEDED(link->GetArguments(arguments, sizeof arguments)) &&
       SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH));
  if (!ok) return false;
  std::printf("target %s\narguments %s\nfolder %s\n", target, arguments, folder);
  return true;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: lnkinfo FILE.lnk...\n");
    return 2;
  }
  if (FAILED(CoInitialize(nullptr))) return 1;
  IShellLinkA* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&link)))) {
    std::fprintf(stderr, "lnkinfo: no shell link object\n");
    return 1;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    if (!PrintLink(link, argv[i])) {
      std::fprintf(stderr, "lnkinfo: cannot read %s\n", argv[i]);
      status = 1;
    }
  }
  link->Release();
  CoUninitialize();
  return status;
}
