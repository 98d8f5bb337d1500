SELECT  中药学各论.功效分类,Count(中药学各论.名称) AS 名称之计数
FROM 中药学各论
GROUP BY  中药学各论.功效分类 HAVING Count(中药学各论.名称)>1
ORDER BY  中药学各论.功效分类 ASC