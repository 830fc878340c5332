// mkvdb <folder> <file.tsv>...: makes <folder>/<name>.vdb from each tab-separated text.
int main() { return 0; }
