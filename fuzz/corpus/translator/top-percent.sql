SELECT  TOP 50 PERCENT 中药学各论.名称
FROM 中药学各论
ORDER BY  中药学各论.编号 DESC