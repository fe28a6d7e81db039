// The update flow's texts, each written once.
export const UPDATE_MESSAGES = {
  checkFailed: '检查更新失败：',
  downloadFailed: '下载失败：',
  installFailed: '安装更新失败：',
  nothingToDownload: '没有可下载的更新，请先检查更新。',
  alreadyDownloading: '正在下载中…',
  nothingDownloaded: '没有已下载的更新',
  downloadingUnknown: '正在下载更新…',
  downloadingPercent: '正在下载更新',
  downloadedSuffix: ' 已下载，待安装',
  foundBefore: '发现新版本 v',
  foundAfter: '。',
  upToDateBefore: '当前已是最新版本（v',
  upToDateAfter: '）。',
  aboutTooltip: '关于 Lorvane',
  updateTooltipBefore: '有新版本 v',
  updateTooltipAfter: '，点击查看',
} as const;
