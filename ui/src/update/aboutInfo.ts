// What the About dialog shows about the product, written once. The version comes from the
// tree's VERSION file at build time, the same one the host and the package carry.
import { PRODUCT_NAME, PRODUCT_WEBSITE_URL } from '@/product/product';

export interface AboutInfo {
  productName: string;
  productTagline: string;
  description: string;
  version: string;
  buildDate: string;
  author: string;
  authorZh: string;
  websiteUrl: string;
  websiteDisplay: string;
  feedbackHint: string;
  qrWechatOa: string;
  qrWechatOaLabel: string;
  qrWechatPersonal: string;
  qrWechatPersonalLabel: string;
}

export const ABOUT_INFO: AboutInfo = Object.freeze({
  productName: PRODUCT_NAME,
  productTagline: 'Markdown 专业阅读器',
  description:
    '轻量只读 Markdown 桌面应用：多根工作区与多标签、磁盘变更提醒、目录导航、主题与关怀模式、外部编辑器联动；专注阅读，不修改原文件。',
  version: __LORVANE_VERSION__,
  buildDate: '2026-11-17',
  author: 'Tessmoor 工作室',
  authorZh: '泰斯摩尔',
  websiteUrl: PRODUCT_WEBSITE_URL,
  websiteDisplay: PRODUCT_WEBSITE_URL.replace(/^https:\/\//, ''),
  feedbackHint: '新功能建议、使用问题、Bug 反馈，欢迎扫码添加微信或关注公众号与我们联系。',
  // The two codes are of the product's web page and of its downloads and updates page
  // (scripts/make-about-codes.sh writes them); the field and file names are the dialog's own.
  qrWechatOa: '/about/wechat-oa.jpg',
  qrWechatOaLabel: '扫码访问 Lorvane 官网',
  qrWechatPersonal: '/about/wechat-personal.png',
  qrWechatPersonalLabel: '扫码查看下载与更新',
});
